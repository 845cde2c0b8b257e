#!/usr/bin/env bash
# A terminal smaller than 80 by 25 gets a notice instead of a garbled screen; made large enough,
# it shows the whole screen again.
# Timeout: 60 seconds
. "$(dirname "$0")/helpers.sh" "$@"

start "$demo" 60 20
wait_for_words "The level viewer needs a terminal of 80 by 25; this one is 60 by 20."

tm resize-window -t e2e -x 80 -y 25
wait_for_viewer
expect_eq "the title after the resize" "     Vorn Tasil Level Mapper V1.0" "$(row 21)"
wrong=$(cells window "$demo/worldal1.vt1" 40 10) || fail "the window after the resize:"$'\n'"$wrong"

tm resize-window -t e2e -x 79 -y 25
wait_for_words "this one is 79 by 25."
tm resize-window -t e2e -x 100 -y 30
wait_for_viewer
expect_eq "the help line in a larger terminal" \
  "     Esc = Quit │ ↑ ↓ → ← PgUp PgDn --> <-- │ L = Select Level │ P = Print" "$(row 25)"
expect_eq "nothing below the screen" "" "$(text | sed -n '26,30p' | tr -d ' \n')"
