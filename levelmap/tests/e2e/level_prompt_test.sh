#!/usr/bin/env bash
# The level prompt on a real terminal: L and two keys change the status line and load that level,
# extended keys count by their scan code, refused keys are spent and the current level reloads.
# Timeout: 70 seconds
. "$(dirname "$0")/helpers.sh" "$@"

status() { printf '     Episode: %s    Level: %s                              Position: %s' "$@"; }
window_shows() { cells window "$1" 40 10 >/dev/null; }

start "$demo"
wait_for_viewer
keys Right
wait_for_row 23 "$(status 1 1 "041, 10")"

keys L
wait_for_cursor "14,22"
keys 2
wait_for_row 23 "$(status 2 1 "041, 10")"
wait_for_cursor "26,22"
keys c
wait_for_row 23 "$(status 2 C "040, 10")"
until_true "the window to show worldalC.vt2" window_shows "$demo/worldalC.vt2"

# Alt+N has the scan code 49, '1'; F7 has 65, 'A'.
keys l M-n F7
wait_for_row 23 "$(status 1 A "040, 10")"
until_true "the window to show worldalA.vt1" window_shows "$demo/worldalA.vt1"

# Esc goes alone: sent together with the next key it would read as Alt and that key.
keys Right L 4
wait_for_cursor "26,22"
expect_eq "a refused episode shows nothing" "$(status 1 A "041, 10")" "$(row 23)"
keys Escape
wait_for_row 23 "$(status 1 A "040, 10")"
wait_for_cursor "74,22"

# No file for episode 3, level 9: the window turns black and the cursor stays where it was.
keys Right
wait_for_row 23 "$(status 1 A "041, 10")"
keys L 3 9
wait_for_row 23 "$(status 3 9 "041, 10")"
until_true "a black window" window_shows /dev/null  # an empty file reads as a map of zeros here
expect_eq "the viewer still runs" "0" "$(pane pane_dead)"
