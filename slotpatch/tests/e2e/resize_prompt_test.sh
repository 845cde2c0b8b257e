#!/usr/bin/env bash
# A resize at the prompt: the echo is drawn anew from the line, so taking the line back after
# the terminal shrank leaves nothing of it on the screen.
# Timeout: 60 seconds
. "$(dirname "$0")/helpers.sh" "$@"

make_save_file saved1.ck1 10 # short, so the run ends at once with error 100

start_slotpatch '>stdout.txt'
wait_for "$PROMPT"
keys aaaaaaaaaa
wait_for "${PROMPT}aaaaaaaaaa"
tm resize-window -t e2e -x 30 -y 10
until_true "the pane at 30 columns" test "$(pane pane_width)" = 30
# The 35 characters of the prompt take a row and 5 columns; the 30 characters of the line run
# from there to column 5 of row 3.
keys bbbbbbbbbbbbbbbbbbbb
wait_for_cursor 5,2
keys $(printf 'BSpace %.0s' $(seq 30))
wait_for_cursor 5,1
keys 1
wait_for_cursor 6,1
expect_eq "row 1" "${PROMPT:0:30}" "$(row 1)"
expect_eq "row 2" "${PROMPT:30}1" "$(row 2)"
expect_eq "rows 3 to 10" "" "$(text | sed -n '3,10p' | tr -d ' \n')"
keys Enter
wait_for_exit
expect_eq "exit status (saved1.ck1 was found)" 100 "$(exit_status)"
expect_modes_restored
