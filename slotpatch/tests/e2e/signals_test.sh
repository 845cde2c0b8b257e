#!/usr/bin/env bash
# SIGTERM, SIGHUP and SIGQUIT while the line is typed (the terminal in its raw mode): the program
# ends by the signal and the terminal's modes are as they were.
source "$(dirname "$0")/lib.sh" "$@"

for signal in TERM HUP QUIT; do
  start
  wait_for "$PROMPT"
  tm send-keys -t t 4
  wait_for "${PROMPT}4"
  program=$(pgrep -P "$(tm display -p -t t '#{pane_pid}')" -x slotpatch)
  kill -s "$signal" "$program"
  wait_dead
  expect_eq "$(status)" $(( 128 + $(kill -l "$signal") )) "exit status after SIG$signal"
  expect_modes_restored
  tm kill-server
  rm -f "$WORK"/modes.*
done
