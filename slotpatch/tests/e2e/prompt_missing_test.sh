#!/usr/bin/env bash
# The prompt on row 1 with the cursor at column 36; a missing save file ends at once with the
# message alone, exit status 0. Input and output redirected: the console is still the terminal.
# Timeout: 60 seconds
. "$(dirname "$0")/helpers.sh" "$@"

start_slotpatch '</dev/null >stdout.txt'
wait_for "$PROMPT"
wait_for_cursor 35,0
expect_eq "row 1" "$PROMPT" "$(row 1)"

keys 7
wait_for "${PROMPT}7"
wait_for_cursor 36,0
keys Enter
wait_for_exit
expect_eq "exit status" 0 "$(exit_status)"
expect_eq "row 1" "Fehler !! Programmnummer nicht vorhanden." "$(row 1)"
expect_eq "rows 2 to 25" "" "$(text | sed -n '2,25p' | tr -d '\n')"
[ ! -s "$work/stdout.txt" ] || fail "standard output got: $(cat "$work/stdout.txt")"
[ ! -e "$work/saved7.ck1" ] || fail "a save file was created"
expect_modes_restored
