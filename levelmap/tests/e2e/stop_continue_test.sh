#!/usr/bin/env bash
# The viewer as a job of an interactive shell, stopped by Ctrl+Z or from outside by SIGSTOP, then
# taken on again with fg: the shell's modes and its lines were on the terminal meanwhile; the
# viewer takes its own modes back (no echo, no line editing, no flow control, the keypad, mouse
# reporting) and repaints the whole screen. While stopped by Ctrl+Z it leaves no mouse reporting on.
# Timeout: 140 seconds
. "$(dirname "$0")/helpers.sh" "$@"
. "$here/mouse_reports.sh"

status() { printf '     Episode: 1    Level: 1                              Position: %s' "$1"; }
state() { cut -d' ' -f3 "/proc/$(cat "$work/pid")/stat" 2>/dev/null; }
state_is() { [ "$(state)" = "$1" ]; }
shell_prompt_shown() { text | grep -q '^job\$ *$'; }
modes() { stty -F "$(pane pane_tty)" -a; }
has_mode() { modes | grep -qE "(^| )$1( |$)"; }

for how in Ctrl+Z SIGSTOP; do
  rm -f "$work/pid"
  start "$demo" 80 25 'export program work; PS1="job$ " exec bash --norc --noprofile -i'
  until_true "the shell's prompt" shell_prompt_shown
  keys -l 'sh -c '\''echo $$ >"$work/pid"; exec "$program" --mouse'\'''
  keys Enter
  wait_for_viewer
  until_true "mouse reporting on" mouse_reporting_is on
  keys Right
  wait_for_row 23 "$(status "041, 10")"
  before=$(text)
  screen_as_before() { [ "$(text)" = "$before" ]; }
  switched_on=$(mouse_switched_on)

  if [ "$how" = Ctrl+Z ]; then
    keys C-z
    until_true "mouse reporting off while stopped" mouse_reporting_is off
  else
    kill -STOP "$(cat "$work/pid")"
  fi
  until_true "the viewer to stop ($how)" state_is T
  wait_for "Stopped"
  # The shell gives the job the terminal in its own modes, with echo and line editing.
  keys fg Enter
  wait_for_row 23 "$(status "041, 10")"
  until_true "the whole screen again ($how)" screen_as_before
  for mode in -icanon -echo -ixon; do
    until_true "the viewer's mode $mode ($how)" has_mode "$mode"
  done
  switched_on_again() { [ "$(mouse_switched_on)" -gt "$switched_on" ]; }
  until_true "mouse reporting switched on again ($how)" switched_on_again
  expect_eq "mouse reporting ($how)" "on" "$(mouse_reporting)"
  # Keys act at once, the keypad's included, without waiting for Enter.
  keys Right PgDn
  wait_for_row 23 "$(status "042, 18")"
  keys Escape
  # A job taken on by fg is the whole command: the shell's prompt comes straight after it.
  until_true "the shell's prompt after the viewer ($how)" shell_prompt_shown
  keys 'echo "status $?"' Enter
  wait_for "status 0"
  expect_eq "mouse reporting at the end ($how)" "off" "$(mouse_reporting)"
done
