#!/usr/bin/env bash
# A save file shorter than 92 bytes: the report goes to standard output, exit status 100, the
# file is unchanged and no closing text is shown.
# Timeout: 60 seconds
. "$(dirname "$0")/helpers.sh" "$@"

make_save_file saved1.ck1 91
cp "$work/saved1.ck1" "$work/original"

start_slotpatch '>stdout.txt'
wait_for "$PROMPT"
keys 1 Enter
wait_for_exit
expect_eq "exit status" 100 "$(exit_status)"
expect_eq "standard output" "$(printf 'Runtime error 100 at 0001:0010.\r\n' | od -An -c | tr -s ' ')" "$(od -An -c "$work/stdout.txt" | tr -s ' ')"
expect_eq "row 1" "${PROMPT}1" "$(row 1)"
expect_eq "rows 2 to 25" "" "$(text | sed -n '2,25p' | tr -d '\n')"
cmp -s "$work/saved1.ck1" "$work/original" || fail "the save file changed"
expect_modes_restored

# With standard output on the terminal, the report stands right under the typed line.
make_save_file saved1.ck1 0
start_slotpatch
wait_for "$PROMPT"
keys 1 Enter
wait_for_exit
expect_eq "exit status" 100 "$(exit_status)"
expect_eq "row 2" "Runtime error 100 at 0001:0010." "$(row 2)"
