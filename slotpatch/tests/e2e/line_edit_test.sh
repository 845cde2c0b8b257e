#!/usr/bin/env bash
# Editing keys on a real terminal: cursor and function keys ignored, Backspace, Esc, a line that
# wraps at the right edge and is taken back over it, a UTF-8 character in the file name.
source "$(dirname "$0")/lib.sh" "$@"

x44=$(printf 'x%.0s' $(seq 44))
make_save_file "saved${x44}ü.ck1" 10  # short, so the run ends at once with error 100

start '>stdout.txt'
wait_for "$PROMPT"
tm send-keys -t t 1 2 Left Up F1 F12 Home BSpace 3
wait_for "${PROMPT}13"
expect_eq "$(row 1)" "${PROMPT}13" "row 1 after editing"
tm send-keys -t t Escape
wait_cursor 35,0
expect_eq "$(row 1)" "$PROMPT" "row 1 after Esc"

tm send-keys -t t "$(printf 'x%.0s' $(seq 50))"
wait_cursor 5,1
expect_eq "$(row 2)" "xxxxx" "row 2 holds the wrapped part"
tm send-keys -t t BSpace BSpace BSpace BSpace BSpace BSpace
wait_cursor 79,0
expect_eq "$(row 2)" "" "row 2 after taking back over the edge"
expect_eq "$(row 1)" "${PROMPT}${x44}" "row 1"
tm send-keys -t t ü
wait_for "${x44}ü"
tm send-keys -t t Enter
wait_dead
expect_eq "$(status)" 100 "exit status (the file was found)"
expect_modes_restored
