#!/usr/bin/env bash
# The prompt on row 1 with the cursor at column 36; a missing save file ends at once with the
# message alone, exit status 0. Input and output redirected: the console is still the terminal.
source "$(dirname "$0")/lib.sh" "$@"

start '</dev/null >stdout.txt'
wait_for "$PROMPT"
wait_cursor 35,0
expect_eq "$(row 1)" "$PROMPT" "row 1"

tm send-keys -t t 7
wait_for "${PROMPT}7"
wait_cursor 36,0
tm send-keys -t t Enter
wait_dead
expect_eq "$(status)" 0 "exit status"
expect_eq "$(row 1)" "Fehler !! Programmnummer nicht vorhanden." "row 1"
expect_eq "$(rows | sed -n '2,25p' | tr -d '\n')" "" "rows 2 to 25"
[ ! -s "$WORK/stdout.txt" ] || fail "standard output got: $(cat "$WORK/stdout.txt")"
[ ! -e "$WORK/saved7.ck1" ] || fail "a save file was created"
expect_modes_restored
