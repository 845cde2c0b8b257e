#!/usr/bin/env bash
# A terminal type the viewer cannot drive, unknown or unable to place the cursor: a message on
# standard error, exit status 1, nothing written to the terminal and its modes as they were.
# Timeout: 60 seconds
. "$(dirname "$0")/helpers.sh" "$@"

# A type that knows everything of xterm-256color but cursor positioning.
infocmp -x xterm-256color | sed 's/\bcup=[^,]*, *//' >"$work/nocup.src"
sed -i 's/^xterm-256color|/levelmap-nocup|/' "$work/nocup.src"
tic -x -o "$work/terminfo" "$work/nocup.src"

while IFS='|' read -r what type; do
  rm -f "$work/err" "$work/before" "$work/after"
  start "$demo" 80 25 'stty -a >"$work/before"
TERMINFO="$work/terminfo" TERM='"$type"' "$program" 2>"$work/err"
echo $? >"$work/status"
stty -a >"$work/after"
exec sleep 600'
  wait_for_file "$work/after"
  expect_eq "$what: exit status" "1" "$(cat "$work/status")"
  grep -qF "cannot drive a terminal of type \"$type\"" "$work/err" ||
    fail "$what: no message on standard error, got: $(cat "$work/err")"
  expect_eq "$what: nothing on the terminal" "" "$(text | tr -d ' \n')"
  expect_eq "$what: no switch of screens" "0" "$(pane alternate_on)"
  expect_eq "$what: the terminal's modes" "$(cat "$work/before")" "$(cat "$work/after")"
done <<'CASES'
dumb|dumb
unknown|no-such-terminal
no cursor positioning|levelmap-nocup
CASES
