#!/usr/bin/env bash
# Valgrind's memcheck over scripted runs of an unsanitized build: a normal run with its pause, a
# short file with the report, and Ctrl-C at the prompt. Any error or leak fails the test.
DEADLINE=180  # everything runs many times slower under valgrind
RUNNER="valgrind --quiet --error-exitcode=99 --leak-check=full --errors-for-leak-kinds=definite,indirect --log-file=valgrind.%p.log"
source "$(dirname "$0")/lib.sh" "$@"

check_log() {
  local log
  compgen -G "$WORK/valgrind.*.log" >/dev/null || fail "valgrind wrote no log"
  for log in "$WORK"/valgrind.*.log; do
    [ ! -s "$log" ] || fail "valgrind reported: $(cat "$log")"
  done
  rm -f "$WORK"/valgrind.*.log
}

make_save_file saved1.ck1 92
start
wait_for "$PROMPT"
tm send-keys -t t 1 Enter
wait_for "Ciao......."
wait_dead
expect_eq "$(status)" 0 "exit status of the normal run"
cmp -s "$WORK/saved1.ck1" <(patched_bytes 92) || fail "the save file is not patched"
check_log

tm kill-server
make_save_file saved1.ck1 40
start '>stdout.txt'
wait_for "$PROMPT"
tm send-keys -t t 1 Enter
wait_dead
expect_eq "$(status)" 100 "exit status of the short file"
check_log

tm kill-server
start
wait_for "$PROMPT"
tm send-keys -t t 1 C-c
wait_dead
expect_eq "$(status)" 255 "exit status of the break"
check_log
expect_modes_restored
