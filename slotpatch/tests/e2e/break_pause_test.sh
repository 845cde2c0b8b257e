#!/usr/bin/env bash
# Ctrl-C during the pause does not shorten it: ^C under the closing text when the 10 s are over,
# exit status 255, the save file patched.
# Timeout: 70 seconds
. "$(dirname "$0")/helpers.sh" "$@"

make_save_file saved1.ck1 92

start_slotpatch
wait_for "$PROMPT"
# Taken before the key goes, so that the pause cannot have begun before the clock starts.
entered=$(now)
keys 1 Enter
wait_for "Ciao......."
keys C-c
wait_for_exit
at_least "$(elapsed_since "$entered")" 10 || fail "ended after $(elapsed_since "$entered") s"
expect_eq "exit status" 255 "$(exit_status)"
expect_eq "row 5" "             Ciao......." "$(row 5)"
expect_eq "row 6" "^C" "$(row 6)"
cmp -s "$work/saved1.ck1" <(patched_bytes 92) || fail "the save file is not patched"
expect_modes_restored
