#!/usr/bin/env bash
# The mouse in a real terminal emulator: the viewer with --mouse in xterm on a virtual X display,
# clicked and scrolled through the X server as a user would; the status line is read back from
# xterm's own print of its screen.
# Timeout: 60 seconds
. "$(dirname "$0")/helpers.sh" "$@"

for tool in Xvfb xterm xdotool; do
  command -v "$tool" >/dev/null || { echo "skipped: no $tool"; exit 77; }
done

xvfb="" xterm=""
stop_x() {
  if [ -n "$xterm" ]; then kill "$xterm" 2>/dev/null || true; fi
  if [ -n "$xvfb" ]; then kill "$xvfb" 2>/dev/null || true; fi
  cleanup
}
trap stop_x EXIT

# The server picks a free display and writes its number once it takes clients.
Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
display_ready() { [ -s "$work/display" ]; }
until_true "the virtual display" display_ready
export DISPLAY=":$(head -1 "$work/display")"

# F12 makes xterm print its screen, as text, to a file named by the prefix and the time.
cd "$work"
LC_ALL=C.UTF-8 xterm -name lmtest -geometry 80x25 \
  -xrm 'lmtest.VT100.translations: #override <Key>F12: print-immediate()' \
  -xrm 'lmtest*printAttributes: 0' -xrm "lmtest*printFileImmediate: $work/screen" \
  -e sh -c 'cd "$1" && TERM=xterm-256color "$2" --mouse; echo $? >"$3/status"' - \
  "$demo" "$program" "$work" 2>"$work/xterm.log" &
xterm=$!
# Only a mapped window takes the focus: before xterm maps it, the server refuses (BadMatch), and
# on a busy machine a search can find the window in between; so wait for it to show, then ask
# for the focus until the server says it has it.
window=$(timeout "$deadline_seconds" xdotool search --sync --onlyvisible --classname lmtest |
  head -1) || true
[ -n "$window" ] || fail "no xterm window: $(cat "$work/xterm.log")"
focused() {
  xdotool windowfocus "$window" 2>/dev/null || return 1
  [ "$(xdotool getwindowfocus 2>/dev/null)" = "$window" ]
}
until_true "xterm to take the focus" focused
eval "$(xdotool getwindowgeometry --shell "$window")"
# The window is 80 by 25 cells inside a border of 2 pixels.
cell_width=$(((WIDTH - 4) / 80)) cell_height=$(((HEIGHT - 4) / 25))

printed_row() {
  xdotool key F12
  local latest
  latest=$(ls -t "$work"/screen* 2>/dev/null | head -1)
  [ -n "$latest" ] && sed -n "$1p" "$latest" | sed 's/ *$//'
}
printed_row_is() { [ "$(printed_row "$1")" = "$2" ]; }
status() { printf '     Episode: 1    Level: 1                              Position: %s' "$1"; }
wait_for_status() { until_true "the status line to read $1" printed_row_is 23 "$(status "$1")"; }
# click COLUMN ROW (from 1) with BUTTON: 1 the first, 4 and 5 the wheel.
click() {
  xdotool mousemove --window "$window" $((2 + ($1 - 1) * cell_width + cell_width / 2)) \
    $((2 + ($2 - 1) * cell_height + cell_height / 2)) click "$3"
}

wait_for_status "040, 10"
top=$(printed_row 1)
click 11 6 1
wait_for_status "010, 05"
# Below the window and with the third button nothing happens, as the key after them shows.
click 30 23 1
click 31 7 3
xdotool key Right
wait_for_status "011, 05"
click 5 1 1
wait_for_status "004, 00"
# The wheel: map row 3 at the top, the cursor with it on the nearest row; and back.
click 40 10 5
wait_for_status "004, 03"
top_is() { [ "$(printed_row 1)" = "$1" ]; }
until_true "the window to scroll" eval '! top_is "$top"'
click 40 10 4
until_true "the window back at the top" top_is "$top"
expect_eq "the cursor stays on its map cell" "$(status "004, 03")" "$(printed_row 23)"
xdotool key Escape
wait_for_file "$work/status"
expect_eq "exit status" 0 "$(cat "$work/status")"
