#!/usr/bin/env bash
# The whole map at a glance, O: in a terminal of 128 by 46 or more a character for two cells,
# in a smaller one a character for a block of cells; the map window as a white frame that the
# keys and a click move, Enter taking the window there, O and Esc going back, a resize laying it
# out again.
# Timeout: 240 seconds
. "$(dirname "$0")/helpers.sh" "$@"

status() { printf '     Episode: 1    Level: 1                              Position: %s' "$1"; }
caption="Arrows, PgUp, PgDn, Tab move the frame | Enter = Go there | O, Esc = Back"
# Half blocks on a row of the pane.
halves_on_row() { row "$1" | tr -cd '▀' | wc -m; }
# look ROW COLUMN: the character's foreground and background as 256-colour numbers.
look() {
  colours | "$python" -c '
import sys
sys.path.insert(0, sys.argv[1])
import screen_cells
rows = screen_cells.parse(sys.stdin.read())
glyph, fg, bg, _ = screen_cells.cell_at(rows, int(sys.argv[2]), int(sys.argv[3]))
print(fg, bg)' "$here" "$1" "$2"
}
look_is() { [ "$(look "$1" "$2")" = "$3" ]; }
wait_for_look() { until_true "row $1, column $2 in the colours $3" look_is "$@"; }
white=231
black=16

# Black cells but two: a bright red block at map row 50, column 100, and a blank on red at
# row 60, column 20, whose colour is its background whatever the font.
mkdir "$work/level"
make_level "$work/level/worldal1.vt1" "50,100,0x0CDB" "60,20,0x4CFF"

start "$work/level" 140 50 'exec "$program" --mouse'
wait_for_viewer
keys o
wait_for_row 46 "$caption"
for r in 1 23 45; do expect_eq "half blocks on row $r" 128 "$(halves_on_row "$r")"; done
right_of_map=$(text | "$python" -c '
import sys
print("".join(line[128:] for line in sys.stdin.buffer.read().decode().split("\n")).strip())')
expect_eq "nothing right of the map" "" "$right_of_map"
# The frame's top-left corner, then the inside of the window.
expect_eq "the frame at map row 0" "$white $black" "$(look 1 2)"
expect_eq "inside the frame" "$black $black" "$(look 5 40)"
red=$(look 26 101)
[ "${red%% *}" != "$black" ] || fail "the red cell at map row 50, column 100 shows black: $red"
expect_eq "the cell below it" "$black" "${red##* }"
# AA0000 is nearest to the palette's AF0000, 124.
expect_eq "the blank on red, nearest in the palette" "124 $black" "$(look 31 21)"

# Three rows down: the frame's top edge is the lower half of row 2.
keys Down Down Down
wait_for_look 2 2 "$black $white"
expect_eq "above the frame" "$black $black" "$(look 1 2)"
keys Enter
wait_for_row 23 "$(status "040, 13")"
expect_eq "the window's text after the overview" "     Vorn Tasil Level Mapper V1.0" "$(row 21)"

# Smaller while it is open: a character for 2 x 2 cells, the help below.
keys O
wait_for_row 46 "$caption"
tm resize-window -t e2e -x 80 -y 25
wait_for_row 25 "$caption"
expect_eq "half blocks in 80 columns" 64 "$(halves_on_row 1)"
expect_eq "the rows of 45 halves" 64 "$(halves_on_row 23)"
keys Escape
wait_for_viewer
expect_eq "the view after Esc" "$(status "040, 13")" "$(row 23)"
expect_eq "row 24 with nothing to tell" "" "$(row 24)"

# Fresh in 80 by 25: the page and tab keys, then a click that centres the frame.
start "$work/level" 80 25 'exec "$program" --mouse'
wait_for_viewer
keys o
wait_for_row 25 "$caption"
expect_eq "the rows of the map" 23 "$(text | grep -c '▀')"
keys PageDown Tab Enter
wait_for_row 23 "$(status "056, 18")"
. "$here/mouse_reports.sh"
keys o
wait_for_row 25 "$caption"
# Character (33, 13) holds map rows 48 to 51 and columns 64 and 65.
sgr_click 33 13
keys Enter
wait_for_row 23 "$(status "065, 50")"
keys o
wait_for_row 25 "$caption"
keys o
wait_for_viewer
expect_eq "the view after O" "$(status "065, 50")" "$(row 23)"
keys Escape
wait_for_exit
expect_eq "exit status" 0 "$(exit_status)"

# On a direct-colour terminal the exact colours: the blank on red is the PC's red, AA0000.
mkdir "$work/terminfo"
cat >"$work/direct.src" <<'TERMINFO'
lmtest-direct-all|direct colour for every number,
	RGB, colors#0x1000000, pairs#0x10000,
	setaf=\E[38;2;%p1%{65536}%/%d;%p1%{256}%/%{255}%&%d;%p1%{255}%&%dm,
	setab=\E[48;2;%p1%{65536}%/%d;%p1%{256}%/%{255}%&%d;%p1%{255}%&%dm,
	use=xterm-256color,
TERMINFO
tic -x -o "$work/terminfo" "$work/direct.src"
# rgb_foreground ROW COLUMN: the character's foreground as sent in red, green and blue.
rgb_foreground() {
  colours | "$python" -c '
import re, sys
row = sys.stdin.read().split("\n")[int(sys.argv[1]) - 1]
state, shown, at = {}, [], 0
while at < len(row) and len(shown) < int(sys.argv[2]):
    m = re.compile(r"\x1b\[([0-9;]*)m").match(row, at)
    if not m:
        shown.append(state.get(38, "-"))
        at += 1
        continue
    p = [int(x or 0) for x in m.group(1).split(";")]
    i = 0
    while i < len(p):
        if p[i] == 0:
            state = {}
        elif p[i] in (38, 48) and i + 4 < len(p) and p[i + 1] == 2:
            state[p[i]] = "%02X%02X%02X" % tuple(p[i + 2:i + 5])
            i += 4
        i += 1
    at = m.end()
print(shown[-1])' "$1" "$2"
}
start "$work/level" 128 46 'TERMINFO="$work/terminfo" TERM=lmtest-direct-all exec "$program"'
wait_for_viewer
keys o
wait_for_row 46 "$caption"
expect_eq "the blank on red, exactly" AA0000 "$(rgb_foreground 31 21)"
expect_eq "the frame, exactly" FFFFFF "$(rgb_foreground 1 2)"
keys Escape
wait_for_viewer
