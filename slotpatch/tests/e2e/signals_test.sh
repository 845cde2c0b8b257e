#!/usr/bin/env bash
# SIGTERM, SIGHUP and SIGQUIT while the line is typed (the terminal in its raw mode): the program
# ends by the signal and the terminal's modes are as they were.
# Timeout: 60 seconds
. "$(dirname "$0")/helpers.sh" "$@"

for signal in TERM HUP QUIT; do
  start_slotpatch
  wait_for "$PROMPT"
  keys 4
  wait_for "${PROMPT}4"
  pid=$(pgrep -P "$(pane pane_pid)" -x slotpatch)
  kill -s "$signal" "$pid"
  wait_for_exit
  expect_eq "exit status after SIG$signal" $((128 + $(kill -l "$signal"))) "$(exit_status)"
  expect_modes_restored
  rm -f "$work"/modes.*
done
