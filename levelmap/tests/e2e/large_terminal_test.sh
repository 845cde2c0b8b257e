#!/usr/bin/env bash
# A terminal of 10,000 by 10,000 cells: the viewer's memory stays that of one of 80 by 25, its
# screen comes at the top left as on any terminal and stays right through scrolling and resizes,
# the size notice gives the terminal's own size, and the shell after Ctrl+Z and after Esc scrolls
# the terminal's whole height.
. "$(dirname "$0")/helpers.sh" "$@"

huge=10000
# What an 80 by 25 terminal costs beside it: curses' screens of 128 by 46 cells and the sanitizers'
# bookkeeping of them. Screens of the terminal's size would be gigabytes.
allowed_growth_kb=4096

status() { printf '     Episode: 1    Level: 1                              Position: %s' "$1"; }
peak_kb() { awk '/^VmHWM:/ { print $2 }' "/proc/$(cat "$work/pid")/status"; }
top_rows() { text | sed -n '1,25p'; }
screen_is() { [ "$(top_rows)" = "$1" ]; }
below_is_blank() { [ -z "$(text | sed -n '26,$p' | tr -d ' \n')" ]; }
# The screen's rows in colour, read from the top of the pane only.
top_colours() { tm capture-pane -p -e -N -t e2e -S 0 -E 24; }
# Enough Down to scroll the window's rows, a page, and Right past the scrolling column; and back,
# where the window stops short of where it started.
moves=() back=()
for _ in $(seq 12); do moves+=(Down) back+=(Up); done
moves+=(PgDn) back+=(PgUp)
for _ in $(seq 25); do moves+=(Right) back+=(Left); done
moved_position="065, 30"

start "$demo" 80 25 'echo $$ >"$work/pid"; exec "$program"'
wait_for_viewer
first_screen=$(top_rows)
keys "${moves[@]}"
wait_for_row 23 "$(status "$moved_position")"
moved_screen=$(top_rows)
keys "${back[@]}"
wait_for_row 23 "$(status "040, 10")"
back_screen=$(top_rows)
small_peak=$(peak_kb)
keys Escape
wait_for_exit

rm -f "$work/pid"
start "$demo" "$huge" "$huge" 'export program work; PS1="job$ " exec bash --norc --noprofile -i'
shell_prompt_shown() { text | grep -q '^job\$ *$'; }
until_true "the shell's prompt" shell_prompt_shown
keys -l 'sh -c '\''echo $$ >"$work/pid"; exec "$program"'\'''
keys Enter
wait_for_viewer
expect_eq "the first screen at the top left" "$first_screen" "$(top_rows)"
below_is_blank || fail "something stands below the screen"
wrong=$(top_colours | "$python" "$here/screen_cells.py" window "$demo/worldal1.vt1" 40 10) ||
  fail "the window differs from worldal1.vt1:"$'\n'"$wrong"

keys "${moves[@]}"
wait_for_row 23 "$(status "$moved_position")"
expect_eq "the screen after scrolling" "$moved_screen" "$(top_rows)"

# Down to the smallest size that shows the screen, the notice with the terminal's own width (not
# the one curses knows), and back to the whole size.
tm resize-window -t e2e -x 80 -y 25
until_true "the screen at 80 by 25" screen_is "$moved_screen"
tm resize-window -t e2e -x "$huge" -y 20
wait_for_words "The level viewer needs a terminal of 80 by 25; this one is $huge by 20."
tm resize-window -t e2e -x "$huge" -y "$huge"
until_true "the screen at $huge by $huge" screen_is "$moved_screen"
below_is_blank || fail "something stands below the screen after the resizes"
keys "${back[@]}"
wait_for_row 23 "$(status "040, 10")"
expect_eq "the screen after scrolling back" "$back_screen" "$(top_rows)"

big_peak=$(peak_kb)
[ "$big_peak" -le $((small_peak + allowed_growth_kb)) ] ||
  fail "the viewer's peak memory is $big_peak kB on $huge by $huge, $small_peak kB on 80 by 25"

# A shell that scrolled only the rows curses knows would keep no more than those of its lines.
all_numbers_shown() { [ "$(text | grep -cxE '[0-9]+')" -eq 200 ]; }
keys C-z
wait_for "Stopped"
keys 'clear; seq 200' Enter
until_true "the shell's 200 lines after Ctrl+Z" all_numbers_shown
keys fg Enter
until_true "the screen again after fg" screen_is "$back_screen"

keys Escape
until_true "the shell's prompt after the viewer" shell_prompt_shown
# The last screen stays at the top left, the prompt on its first row.
for row in 2 25; do
  wrong=$(top_colours | "$python" "$here/screen_cells.py" uniform "$row" 1F whole) ||
    fail "row $row of the last screen is not a blank in bright white on blue:"$'\n'"$wrong"
done
keys 'clear; seq 200' Enter
until_true "the shell's 200 lines after Esc" all_numbers_shown
