#!/usr/bin/env bash
# Ctrl+S and Ctrl+Q are ordinary keys to the viewer even where the terminal has XON/XOFF on: after
# Ctrl+S a movement key shows at once. The terminal's flow control is back on every way out.
# Timeout: 60 seconds
. "$(dirname "$0")/helpers.sh" "$@"

status() { printf '     Episode: 1    Level: 1                              Position: %s' "$1"; }

for way_out in Esc SIGTERM; do
  rm -f "$work/pid" "$work/after"
  start "$demo" 80 25 'stty ixon
stty -a >"$work/before"
sh -c '\''echo $$ >"$1/pid"; exec "$2"'\'' - "$work" "$program"
echo "status $?"
stty -a >"$work/after"
exec sleep 600'
  wait_for_viewer
  keys C-s Right
  wait_for_row 23 "$(status "041, 10")"
  keys C-q Left
  wait_for_row 23 "$(status "040, 10")"
  if [ "$way_out" = Esc ]; then
    keys Escape
    wait_for "status 0"
  else
    kill -s TERM "$(cat "$work/pid")"
    wait_for "status $((128 + $(kill -l TERM)))"
  fi
  wait_for_file "$work/after"
  grep -qE '(^| )ixon( |$)' "$work/after" || fail "after $way_out flow control is off: $(cat "$work/after")"
  expect_eq "the terminal's modes after $way_out" "$(cat "$work/before")" "$(cat "$work/after")"
done
