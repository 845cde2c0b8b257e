#!/usr/bin/env bash
# A terminal 40 columns by 3 rows: the line scrolls the prompt row away, is taken back beyond the
# top of the screen, and from then on the echo still stands where the line is.
source "$(dirname "$0")/lib.sh" "$@"

a4=aaaa
b40=$(printf 'b%.0s' $(seq 40))
make_save_file "saved${a4}${b40}.ck1" 10  # short, so the run ends at once with error 100

tm new-session -d -s t -x 40 -y 3 -c "$WORK" \
  "stty -g >modes.before; env TERM=xterm-256color LC_ALL=C.UTF-8 '$BIN' >stdout.txt; s=\$?; stty -g >modes.after; exit \$s" \; \
  set -g remain-on-exit on
wait_for "$PROMPT"

# 35 + 90 characters take four rows: the prompt row has scrolled away.
tm send-keys -t t "$(printf 'a%.0s' $(seq 90))"
wait_cursor 5,2
expect_eq "$(row 1)" "$(printf 'a%.0s' $(seq 40))" "row 1 once the prompt has scrolled away"

# Back to four characters: their row comes back to the top, the rest of the screen is blank.
tm send-keys -t t $(printf 'BSpace %.0s' $(seq 86))
wait_cursor 39,0
expect_eq "$(row 1)" "${PROMPT}${a4}" "row 1 after taking back beyond the top"
expect_eq "$(row 2)$(row 3)" "" "rows 2 and 3"

# Typing and taking back again lands where the line is.
tm send-keys -t t "$b40" b b b b b
wait_cursor 4,2
expect_eq "$(row 1)" "${PROMPT}${a4}b" "row 1"
expect_eq "$(row 2)" "$(printf 'b%.0s' $(seq 40))" "row 2"
tm send-keys -t t BSpace BSpace BSpace BSpace BSpace
wait_cursor 39,1
expect_eq "$(row 2)" "$(printf 'b%.0s' $(seq 39))" "row 2 after taking back"
expect_eq "$(row 3)" "" "row 3 after taking back"

tm send-keys -t t Enter
wait_dead
expect_eq "$(status)" 100 "exit status (the file was found)"
expect_modes_restored
