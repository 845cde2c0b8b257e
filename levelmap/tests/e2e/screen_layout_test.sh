#!/usr/bin/env bash
# The viewer's rows 21 to 25 on a real terminal: title, status and help texts, their glyphs and
# their blue from edge to edge, and the text cursor resting after the status line.
# Timeout: 70 seconds
. "$(dirname "$0")/helpers.sh" "$@"

start "$demo"
wait_for_viewer

expect_eq "title row" "     Vorn Tasil Level Mapper V1.0" "$(row 21)"
expect_eq "status row" "     Episode: 1    Level: 1                              Position: 040, 10" "$(row 23)"
expect_eq "help row" "     Esc = Quit │ ↑ ↓ → ← PgUp PgDn --> <-- │ L = Select Level │ P = Print" "$(row 25)"

for row in 21 23 25; do
  wrong=$(cells uniform "$row" 1F) || fail "row $row is not bright white on blue:"$'\n'"$wrong"
done
expect_eq "row 22 is blank" "" "$(row 22)"
expect_eq "row 24 is blank" "" "$(row 24)"
expect_eq "the help line's glyphs" "│1F  ?1 ↑1F  ?1 ↓1F  ?1 →1F  ?1 ←1F" "$(cells look 25 17 9)"
expect_eq "the cursor after the status line" "74,22" "$(cursor)"
expect_eq "the screen is 80 by 25 at the top left" "80x25" "$(pane pane_width)x$(pane pane_height)"
