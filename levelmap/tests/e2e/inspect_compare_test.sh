#!/usr/bin/env bash
# The cell readout and the comparison with a second copy, in tmux. The script writes the level's
# bytes itself, so the readout under the cursor is checked against values and offsets it chose;
# the cells it made different in the copy are told apart by their colours and counted.
# Timeout: 90 seconds
. "$(dirname "$0")/helpers.sh" "$@"

mkdir "$work/level" "$work/orig"
# Map column 40, row 10 is where the cursor starts; column 41 one Right further.
make_level "$work/level/worldal1.vt1" 10,40,0x5AC3 10,41,0x1A30 10,42,0x1A58 0,0,0x0E41 0,1,0x4F42
make_level "$work/orig/worldal1.vt1" 10,40,0x5AC3 10,41,0x1A30 10,42,0x1A58
make_level "$work/level/worldal2.vt1" 0,0,0x0E41
cp "$work/level/worldal2.vt1" "$work/orig/"

row24() { row 24 | sed 's/^ *//'; }
row24_is() { [ "$(row24)" = "$1" ]; }
wait_for_row24() { until_true "row 24 to read \"$1\"" row24_is "$1"; }

start "$work/level" 80 25 'exec "$program" --inspect'
wait_for_viewer
# The bytes at offset 2 * (10 * 128 + 40) = 0x0A50 are 5A C3.
expect_eq "the bytes the test wrote" "5ac3" "$(od -An -tx1 -j $((0x0A50)) -N2 "$work/level/worldal1.vt1" | tr -d ' ')"
wait_for_row24 "Cell 5AC3 kind C3 high 5A offset 0A50"
keys Right
wait_for_row24 "Cell 1A30 kind 30 high 1A offset 0A52"
keys Up Up Up Up Up Up Up Up Up Up
wait_for_row24 "Cell 0000 kind 00 high 00 offset 0052"
wrong=$(cells uniform 24 1F) || fail "the readout is not drawn as the status line is:"$'\n'"$wrong"
wait_for_cursor "74,22"

# The two cells that differ: yellow on black on red, white on red on magenta.
start "$work/level" 80 25 'exec "$program" --compare=../orig'
wait_for_viewer
wait_for_row24 "2 differ"
expect_eq "the marked cells" "A4E B5F" "$(cells look 1 1 2)"
expect_eq "an unmarked one" "X1A" "$(cells look 11 43)"
keys L 1 2
wait_for_row24 "0 differ"
expect_eq "nothing differs on level 2" "A0E" "$(cells look 1 1)"
keys L 1 3
# The level that did not open is told first, until the next key.
wait_for_row24 "worldal3.vt1 not opened in .: No such file or directory"
keys x
wait_for_row24 "not in ../orig"

# The two options together: the value from column 6, the count ending at column 74.
start "$work/level" 80 25 'exec "$program" --inspect --compare=../orig'
wait_for_viewer
# 37 characters of the cell, then the count at the status line's end, column 74.
wait_for_row 24 "$(printf '     %s%32s' "Cell 5AC3 kind C3 high 5A offset 0A50" "2 differ")"

# A short file: the cells it holds have their values, the others none, and row 24 says how much
# it holds. 2 * (10 * 128 + 40) bytes end just before the start cell.
mkdir "$work/short"
head -c $((2 * (10 * 128 + 40))) "$work/level/worldal1.vt1" > "$work/short/worldal1.vt1"
start "$work/short" 80 25 'exec "$program" --inspect'
wait_for_viewer
wait_for_row 24 "$(printf '     %s%32s' "Cell past the file's end, offset 0A50" "file holds 2640 of 23040 bytes")"
keys Up
wait_for_row 24 "$(printf '     %s%32s' "Cell 0000 kind 00 high 00 offset 0950" "file holds 2640 of 23040 bytes")"

# A level that cannot be opened has no cell to show, only why.
mkdir "$work/none"
start "$work/none" 80 25 'exec "$program" --inspect'
wait_for_viewer
wait_for_row24 "worldal1.vt1: No such file or directory"

# A compared folder's name is drawn, never obeyed: a line end in it shows as ^J on row 24.
start "$work/level" 80 25 'exec "$program" --compare="$(printf "a\nb")"'
wait_for_viewer
wait_for_row24 "not in a^Jb"
expect_eq "the help line stays where it is" "     Esc = Quit │ ↑ ↓ → ← PgUp PgDn --> <-- │ L = Select Level │ P = Print" "$(row 25)"
