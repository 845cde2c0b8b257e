#!/usr/bin/env bash
# Ctrl-C while the slot number is typed: ^C and a line end, exit status 255, no file touched,
# the terminal's modes as they were.
# Timeout: 60 seconds
. "$(dirname "$0")/helpers.sh" "$@"

make_save_file saved12.ck1 92
cp "$work/saved12.ck1" "$work/original"

start_slotpatch
wait_for "$PROMPT"
keys 1 2
wait_for "${PROMPT}12"
keys C-c
wait_for_exit
expect_eq "exit status" 255 "$(exit_status)"
expect_eq "row 1" "${PROMPT}12^C" "$(row 1)"
expect_eq "row 2" "" "$(row 2)"
cmp -s "$work/saved12.ck1" "$work/original" || fail "the save file changed"
expect_modes_restored
