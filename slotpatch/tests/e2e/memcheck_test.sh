#!/usr/bin/env bash
# Valgrind's memcheck over scripted runs of an unsanitized build: a normal run with its pause, a
# short file with the report, Ctrl-C at the prompt, and a slot from the command line with a backup. Any error or leak fails the test.
# Timeout: 180 seconds
RUNNER="valgrind --quiet --error-exitcode=99 --leak-check=full --errors-for-leak-kinds=definite,indirect --log-file=valgrind.%p.log"
. "$(dirname "$0")/helpers.sh" "$@"
deadline_seconds=180  # everything runs many times slower under valgrind

check_log() {
  local log
  compgen -G "$work/valgrind.*.log" >/dev/null || fail "valgrind wrote no log"
  for log in "$work"/valgrind.*.log; do
    [ ! -s "$log" ] || fail "valgrind reported: $(cat "$log")"
  done
  rm -f "$work"/valgrind.*.log
}

make_save_file saved1.ck1 92
start_slotpatch
wait_for "$PROMPT"
keys 1 Enter
wait_for "Ciao......."
wait_for_exit
expect_eq "exit status of the normal run" 0 "$(exit_status)"
cmp -s "$work/saved1.ck1" <(patched_bytes 92) || fail "the save file is not patched"
check_log

make_save_file saved1.ck1 40
start_slotpatch '>stdout.txt'
wait_for "$PROMPT"
keys 1 Enter
wait_for_exit
expect_eq "exit status of the short file" 100 "$(exit_status)"
check_log

start_slotpatch
wait_for "$PROMPT"
keys 1 C-c
wait_for_exit
expect_eq "exit status of the break" 255 "$(exit_status)"
check_log
expect_modes_restored

make_save_file saved1.ck1 92
start_slotpatch '--backup 1 >stdout.txt'
wait_for_exit
expect_eq "exit status of the run with a slot and a backup" 0 "$(exit_status)"
cmp -s "$work/saved1.ck1" <(patched_bytes 92) || fail "the save file is not patched"
check_log
