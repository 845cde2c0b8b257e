#!/usr/bin/env bash
# Ctrl-C during the pause does not shorten it: ^C under the closing text when the 10 s are over,
# exit status 255, the save file patched.
source "$(dirname "$0")/lib.sh" "$@"

make_save_file saved1.ck1 92

start
wait_for "$PROMPT"
# Taken before the key goes, so that the pause cannot have begun before the clock starts.
entered=$(now)
tm send-keys -t t 1 Enter
wait_for "Ciao......."
tm send-keys -t t C-c
wait_dead
at_least "$(elapsed_since "$entered")" 10 || fail "ended after $(elapsed_since "$entered") s"
expect_eq "$(status)" 255 "exit status"
expect_eq "$(row 5)" "             Ciao......." "row 5"
expect_eq "$(row 6)" "^C" "row 6"
cmp -s "$WORK/saved1.ck1" <(patched_bytes 92) || fail "the save file is not patched"
expect_modes_restored
