#!/usr/bin/env bash
# The map window on a real terminal: each cell's glyph and colours as the level file gives them,
# the cursor cell seen on each of its flicker looks, and a demo level shown cell for cell.
# Timeout: 70 seconds
. "$(dirname "$0")/helpers.sh" "$@"

# Cells of kinds that are drawn as stored, shades, details and blanks along the top row, the
# window's corners, and the cell under the cursor's start position (map column 40, row 10).
mkdir "$work/level"
make_level "$work/level/worldal1.vt1" \
  0,0,0x1E41 0,1,0x0CDB 0,2,0x0018 0,3,0x1A30 0,4,0x0000 0,5,0x3230 0,6,0x6030 0,7,0x8EB3 \
  0,8,0x0F01 0,9,0x7F7F 0,10,0x4FFF 0,11,0x0025 0,12,0x0026 0,13,0x0023 0,14,0x70DB 0,15,0x099D \
  0,79,0x2E7E 19,0,0x1958 19,79,0x0A5A 10,40,0x0E4F 20,0,0x0F23

start "$work/level"
wait_for_viewer

expect_eq "the top row's cells" \
  "A1E █0C ░08 ≡1E  ?0 ☺0F ?08 │8E  ?0 ⌂7F  ?4 ▓07 ▒07 ░08 █70 ¥09" "$(cells look 1 1 16)"
expect_eq "the top right corner" "~2E" "$(cells look 1 80)"
expect_eq "the bottom corners" "X19 Z0A" "$(cells look 20 1) $(cells look 20 80)"
expect_eq "the map row below the window stays hidden" "     Vorn Tasil Level Mapper V1.0" "$(row 21)"

# The cursor cell is shown in its own look and on black, blue, green and cyan in turn. Each look
# lasts only a moment, so they are read from the bytes the viewer writes, where none can be missed.
distinct_looks() { drawn 11 41 | tr ' ' '\n' | sed '/^$/d' | sort -u | tr '\n' ' ' | sed 's/ $//'; }
five_looks_drawn() { [ "$(distinct_looks | wc -w)" -ge 5 ]; }
until_true "five looks of the cursor cell in the viewer's output" five_looks_drawn
expect_eq "the cursor cell's looks" "O00 O0E O10 O20 O30" "$(distinct_looks)"

# A demo level, every cell but the details and the flickering one.
start "$demo"
wait_for_viewer
wrong=$(cells window "$demo/worldal1.vt1" 40 10) || fail "the window differs from worldal1.vt1:"$'\n'"$wrong"
