#!/usr/bin/env bash
# SIGINT, SIGTERM and SIGHUP while the viewer waits: it ends by that signal and leaves the
# terminal as the shell had it.
# Timeout: 60 seconds
. "$(dirname "$0")/helpers.sh" "$@"

for signal in INT TERM HUP; do
  rm -f "$work/stty" "$work/pid"
  start "$demo" 80 25 'sh -c '\''echo $$ >"$1/pid"; exec "$2"'\'' - "$work" "$program"
echo "status $?"
stty -a >"$work/stty"
exec sleep 600'
  wait_for_viewer
  kill -s "$signal" "$(cat "$work/pid")"
  wait_for_file "$work/stty"
  wait_for "status $((128 + $(kill -l "$signal")))"
  expect_eq "the normal screen is back after SIG$signal" "0" "$(pane alternate_on)"
  for mode in echo icanon isig; do
    grep -qE "(^| )$mode( |$)" "$work/stty" || fail "after SIG$signal stty -a lacks $mode: $(cat "$work/stty")"
  done
done
