#!/usr/bin/env bash
# Ctrl-C while the slot number is typed: ^C and a line end, exit status 255, no file touched,
# the terminal's modes as they were.
source "$(dirname "$0")/lib.sh" "$@"

make_save_file saved12.ck1 92
cp "$WORK/saved12.ck1" "$WORK/original"

start
wait_for "$PROMPT"
tm send-keys -t t 1 2
wait_for "${PROMPT}12"
tm send-keys -t t C-c
wait_dead
expect_eq "$(status)" 255 "exit status"
expect_eq "$(row 1)" "${PROMPT}12^C" "row 1"
expect_eq "$(row 2)" "" "row 2"
cmp -s "$WORK/saved12.ck1" "$WORK/original" || fail "the save file changed"
expect_modes_restored
