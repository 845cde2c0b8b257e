#!/usr/bin/env bash
# The mouse with --mouse on a terminal that sends the SGR and the older X10 reports: a press puts
# the cursor on its cell, the wheel scrolls by three rows to the map's edges, presses below the
# window or of other buttons and mouse events at the level prompt do nothing; reports that stop,
# go on for long, carry bytes past 127 or come in a burst neither stop the viewer nor eat keys;
# without --mouse the terminal is never asked for reports.
# Timeout: 690 seconds
. "$(dirname "$0")/helpers.sh" "$@"
. "$here/mouse_reports.sh"

status() { printf '     Episode: 1    Level: 1                              Position: %s' "$1"; }
# Each map row starts with two letters that name it: row 37 is "DH".
row_name() { printf '%s' "$(printf "\\$(printf %03o $((65 + $1 / 10)))\\$(printf %03o $((65 + $1 % 10)))")"; }
top_row_is() { [ "$(row 1 | cut -c1-2)" = "$(row_name "$1")" ]; }
wait_for_top_row() { until_true "map row $1 at the top of the window" top_row_is "$1"; }

mkdir "$work/level"
cells=()
for r in $(seq 0 89); do
  cells+=("$r,0,0x0F$(printf %02X $((65 + r / 10)))" "$r,1,0x0F$(printf %02X $((65 + r % 10)))")
done
make_level "$work/level/worldal1.vt1" "${cells[@]}"

for form in sgr x10; do
  start "$work/level" 80 25 'exec "$program" --mouse'
  wait_for_viewer
  until_true "mouse reporting on" mouse_reporting_is on
  "${form}_click" 11 6
  wait_for_row 23 "$(status "010, 05")"
  wait_for_top_row 0
  "${form}_click" 80 20
  wait_for_row 23 "$(status "079, 19")"

  # Below the window and other buttons: the cursor stays, as the key after them shows. A drag
  # counts as its press.
  for row in 21 23 25; do "${form}_click" 10 "$row"; done
  if [ "$form" = sgr ]; then
    send_bytes "$(sgr 2 5 5)$(sgr 2 5 5 m)$(sgr 1 6 6)$(sgr 1 6 6 m)"
  else
    send_bytes "$(x10 2 5 5)$(x10 3 5 5)$(x10 1 6 6)$(x10 3 6 6)"
  fi
  keys Left
  wait_for_row 23 "$(status "078, 19")"
  if [ "$form" = sgr ]; then
    send_bytes "$(sgr 0 3 3)$(sgr 0 30 10 m)"
  else
    send_bytes "$(x10 0 3 3)$(x10 3 30 10)"
  fi
  wait_for_row 23 "$(status "002, 02")"
  keys Right
  wait_for_row 23 "$(status "003, 02")"

  # The wheel: nothing above the top; three rows a step, the cursor on its cell or the nearest
  # row; at the bottom, map row 70 at the top of the window, and no further.
  "${form}_wheel" up
  keys Left
  wait_for_row 23 "$(status "002, 02")"
  wait_for_top_row 0
  "${form}_wheel" down
  wait_for_top_row 3
  wait_for_row 23 "$(status "002, 03")"
  for _ in $(seq 23); do "${form}_wheel" down; done
  wait_for_top_row 70
  wait_for_row 23 "$(status "002, 70")"
  "${form}_wheel" down
  "${form}_wheel" up
  wait_for_top_row 67
  wait_for_row 23 "$(status "002, 70")"

  # At the prompt a click and a wheel step are no keys; had they been kept for later, they would
  # act before the Right after the prompt.
  keys L
  wait_for_cursor "14,22"
  "${form}_click" 1 1
  "${form}_wheel" down
  keys 1
  wait_for_cursor "26,22"
  "${form}_click" 1 1
  keys 1
  wait_for_row 23 "$(status "040, 10")"
  keys Right
  wait_for_row 23 "$(status "041, 10")"
  wait_for_top_row 0
  keys Escape
  wait_for_exit
  expect_eq "exit status ($form)" "0" "$(exit_status)"
  expect_eq "mouse reporting off at the end ($form)" "off" "$(mouse_reporting)"
done

# Reports that hurt, on a real terminal: one that stops keeps neither the viewer's loop (a save is
# still shown under -f) nor the key after it; a pasted one of 40 parameters; an X10 one past
# column 95, whose bytes are past 127, with a key in the same write; a burst of 20 wheel steps
# in one write, all of them taken.
start "$work/level" 120 25 'exec "$program" --mouse -f'
wait_for_viewer
until_true "mouse reporting on" mouse_reporting_is on
send_bytes $'\e[<'
make_level "$work/saved" "${cells[@]}" 0,0,0x0F5A
mv "$work/saved" "$work/level/worldal1.vt1"
until_true "the save shown after a report that stopped" test "$(row 1 | cut -c1)" = Z
keys Right
wait_for_row 23 "$(status "041, 10")"
long=$'\e[<1'
for _ in $(seq 40); do long+=';1'; done
send_bytes "${long}M$(sgr 0 3 3)$(sgr 0 3 3 m)"
wait_for_row 23 "$(status "002, 02")"
send_bytes "$(x10 0 110 5)$(x10 3 110 5)"$'\eOC'
wait_for_row 23 "$(status "003, 02")"
burst=
for _ in $(seq 20); do burst+=$(sgr 65 40 10); done
send_bytes "$burst"
wait_for_top_row 60
wait_for_row 23 "$(status "003, 60")"
keys Escape
wait_for_exit
expect_eq "exit status after the reports that hurt" "0" "$(exit_status)"

# Without --mouse nothing asks for reports, and a report's bytes are keys the viewer ignores.
start "$work/level"
wait_for_viewer
sgr_click 11 6
keys Right
wait_for_row 23 "$(status "041, 10")"
keys Escape
wait_for_exit
expect_eq "no mouse reporting without --mouse" "never" "$(mouse_reporting)"
