#!/usr/bin/env bash
# Editing keys on a real terminal: cursor and function keys ignored, Backspace, Esc, a line that
# wraps at the right edge and is taken back over it, a UTF-8 character in the file name.
# Timeout: 60 seconds
. "$(dirname "$0")/helpers.sh" "$@"

x44=$(printf 'x%.0s' $(seq 44))
make_save_file "saved${x44}ü.ck1" 10  # short, so the run ends at once with error 100

start_slotpatch '>stdout.txt'
wait_for "$PROMPT"
keys 1 2 Left Up F1 F12 Home BSpace 3
wait_for "${PROMPT}13"
expect_eq "row 1 after editing" "${PROMPT}13" "$(row 1)"
keys Escape
wait_for_cursor 35,0
expect_eq "row 1 after Esc" "$PROMPT" "$(row 1)"

keys "$(printf 'x%.0s' $(seq 50))"
wait_for_cursor 5,1
expect_eq "row 2 holds the wrapped part" "xxxxx" "$(row 2)"
keys BSpace BSpace BSpace BSpace BSpace BSpace
wait_for_cursor 79,0
expect_eq "row 2 after taking back over the edge" "" "$(row 2)"
expect_eq "row 1" "${PROMPT}${x44}" "$(row 1)"
keys ü
wait_for "${x44}ü"
keys Enter
wait_for_exit
expect_eq "exit status (the file was found)" 100 "$(exit_status)"
expect_modes_restored
