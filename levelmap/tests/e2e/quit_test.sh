#!/usr/bin/env bash
# Esc on a real terminal: the viewer ends with status 0, its last screen (blank, bright white on
# blue, cursor top left) stays, and the shell gets echo, line editing and normal colours back.
# Timeout: 280 seconds
. "$(dirname "$0")/helpers.sh" "$@"

start "$demo" 80 25 '"$program"; status=$?
stty -a >"$work/stty"
IFS= read -r line
printf "typed %s\n" "$line"
read -r _
exit $status'
wait_for_viewer
keys Escape
wait_for_file "$work/stty"

for row in $(seq 25); do
  wrong=$(cells uniform "$row" 1F whole) || fail "row $row is not a blank in bright white on blue:"$'\n'"$wrong"
done
expect_eq "the screen is blank" "" "$(text | tr -d ' \n')"
expect_eq "the cursor is top left" "0,0" "$(cursor)"
for mode in echo icanon isig; do
  grep -qE "(^| )$mode( |$)" "$work/stty" || fail "stty -a lacks $mode: $(cat "$work/stty")"
done

keys "hello there" Enter
wait_for "typed hello there"
expect_eq "the typed line is echoed top left" "hello there" "$(row 1)"
expect_eq "the echo is in the terminal's own colours" "h??" "$(cells look 1 1)"
expect_eq "the rest of the final screen stays" "?1" "$(cells look 1 20 | cut -c2-)"
keys Enter
wait_for_exit
expect_eq "exit status" "0" "$(exit_status)"
