#!/usr/bin/env bash
# Finding things in a real terminal: row 24 blank until a key that uses it; the help screen and
# its closing; every cell like the cursor's marked and counted, and ] walking to them across the
# map's end; the go-to by position and by file offset, and a refusal; the marks kept through
# moves and cleared by C; --stats against counts the test takes from the file itself.
# Timeout: 120 seconds
. "$(dirname "$0")/helpers.sh" "$@"

mkdir "$work/level"
# Yellow A (0x0E41) where the cursor starts (map column 40, row 10), at the top left and at
# column 100, row 60, out of the first window; a white B beside the first.
make_level "$work/level/worldal1.vt1" 10,40,0x0E41 0,0,0x0E41 60,100,0x0E41 0,1,0x0F42

position() { printf '     Episode: 1    Level: 1                              Position: %s' "$1"; }
row24() { row 24 | sed 's/^ *//'; }
row24_is() { [ "$(row24)" = "$1" ]; }
wait_for_row24() { until_true "row 24 to read \"$1\"" row24_is "$1"; }
wait_for_position() { wait_for_row 23 "$(position "$1")"; }

start "$work/level" 80 25 'exec "$program"'
wait_for_viewer
keys x Right
wait_for_position "041, 10"
expect_eq "row 24 before any key uses it" "" "$(row 24)"
keys Left
wait_for_position "040, 10"

# The help screen over the window, closed by any key, which does nothing else.
keys '?'
wait_for "any key closes this help"
wait_for "go to COLUMN,ROW or @OFFSET"
wait_for "Options in use:  none"
keys Down
until_true "the window back" screen_has "Vorn Tasil Level Mapper V1.0"
wait_for_row24 ""
until_true "the help gone" eval '! screen_has "any key closes this help"'
expect_eq "the key that closed it did not move" "$(position "040, 10")" "$(row 23)"
keys F1
wait_for "any key closes this help"
keys x
until_true "the help gone" eval '! screen_has "any key closes this help"'

# Every cell like the cursor's: black on brown, counted on row 24.
keys '*'
wait_for_row24 "3 cells 0E41"
expect_eq "the matches at the top left and their neighbour" "A60 B0F" "$(cells look 1 1 2)"
# ] goes to the one outside the window, which is centred on it, then wraps to the top.
keys ']'
wait_for_position "100, 60"
keys ']'
wait_for_position "000, 00"
wait_for_words "from the top again"
keys '['
wait_for_position "100, 60"
wait_for_words "from the bottom again"

# Go to by position, by offset (0x0A51 is the low byte of the cell at 40,10), and a refusal.
keys G 4 0 , Space 1 0 Enter
wait_for_position "040, 10"
keys G 1 0 0 , 6 0 Enter
wait_for_position "100, 60"
keys G @ 0 A 5 1 Enter
wait_for_position "040, 10"
keys G 2 0 0 , 1 Enter
wait_for_row24 "column 200 is off the map: 0 to 127 │ 3 cells 0E41"
expect_eq "nothing moved" "$(position "040, 10")" "$(row 23)"
keys G @ 5 A 0 0 Enter
wait_for_row24 "offset 5A00 is past the file's last byte, 59FF │ 3 cells 0E41"
# Esc at the prompt gives up; it does not quit.
keys G 1
wait_for_row24 "Go to (COLUMN,ROW or @OFFSET): 1"
keys Escape
wait_for_row24 "3 cells 0E41"

# The marks stay through moves; C clears them.
keys Up Up Up Up Up Up Up Up Up Up PageUp
wait_for_position "040, 00"
expect_eq "the match kept" "A60" "$(cells look 1 1)"
keys C
wait_for_row24 ""
expect_eq "the match cleared" "A0E" "$(cells look 1 1)"
keys Escape
wait_for_exit
expect_eq "exit status" 0 "$(exit_status)"

# --stats: the counts of the 16-bit values, high byte first, as the test reads them.
expected=$("$python" - "$work/level/worldal1.vt1" <<'PY'
import collections, sys
data = open(sys.argv[1], "rb").read()
counts = collections.Counter(data[i] << 8 | data[i + 1] for i in range(0, len(data) - 1, 2))
for value, count in sorted(counts.items(), key=lambda item: (-item[1], item[0])):
    print("worldal1.vt1 %04X %d" % (value, count))
PY
)
expect_eq "--stats of level 11" "$expected" "$("$program" --stats -d "$work/level" -l 11)"
expect_eq "--stats of the folder" "$expected" "$("$program" --stats -d "$work/level")"
status=0
"$program" --stats -d "$work/none" 2>"$work/err" || status=$?
expect_eq "--stats of a missing folder" 2 "$status"
grep -q "cannot read the folder" "$work/err" || fail "no message for the missing folder: $(cat "$work/err")"
