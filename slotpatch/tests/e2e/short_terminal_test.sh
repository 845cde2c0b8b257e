#!/usr/bin/env bash
# A terminal 40 columns by 3 rows: the line scrolls the prompt row away, is taken back beyond the
# top of the screen, and from then on the echo still stands where the line is.
# Timeout: 60 seconds
. "$(dirname "$0")/helpers.sh" "$@"

a4=aaaa
b40=$(printf 'b%.0s' $(seq 40))
make_save_file "saved${a4}${b40}.ck1" 10  # short, so the run ends at once with error 100

start_slotpatch '>stdout.txt' 40 3
wait_for "$PROMPT"

# 35 + 90 characters take four rows: the prompt row has scrolled away.
keys "$(printf 'a%.0s' $(seq 90))"
wait_for_cursor 5,2
expect_eq "row 1 once the prompt has scrolled away" "$(printf 'a%.0s' $(seq 40))" "$(row 1)"

# Back to four characters: their row comes back to the top, the rest of the screen is blank.
keys $(printf 'BSpace %.0s' $(seq 86))
wait_for_cursor 39,0
expect_eq "row 1 after taking back beyond the top" "${PROMPT}${a4}" "$(row 1)"
expect_eq "rows 2 and 3" "" "$(row 2)$(row 3)"

# Typing and taking back again lands where the line is.
keys "$b40" b b b b b
wait_for_cursor 4,2
expect_eq "row 1" "${PROMPT}${a4}b" "$(row 1)"
expect_eq "row 2" "$(printf 'b%.0s' $(seq 40))" "$(row 2)"
keys BSpace BSpace BSpace BSpace BSpace
wait_for_cursor 39,1
expect_eq "row 2 after taking back" "$(printf 'b%.0s' $(seq 39))" "$(row 2)"
expect_eq "row 3 after taking back" "" "$(row 3)"

keys Enter
wait_for_exit
expect_eq "exit status (the file was found)" 100 "$(exit_status)"
expect_modes_restored
