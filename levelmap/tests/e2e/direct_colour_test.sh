#!/usr/bin/env bash
# The default palette on a direct-colour terminal, which reads most colour numbers as red, green
# and blue: each of the 16 PC colours shows in a colour of its own. Where the description keeps
# the numbers below 8 for the theme (as xterm-direct does) those stay the theme's; a number it
# would send as a value (8 to 15 would be nearly black) is sent as the PC's colour instead.
# Timeout: 60 seconds
. "$(dirname "$0")/helpers.sh" "$@"

# The top row of the level: an A in each of the 16 colours on black.
mkdir "$work/level" "$work/terminfo"
cells=()
for colour in $(seq 0 15); do cells+=("0,$colour,0x$(printf %X "$colour")41"); done
make_level "$work/level/worldal1.vt1" "${cells[@]}"

cat >"$work/direct.src" <<'TERMINFO'
lmtest-direct|direct colour keeping 0 to 7 for the theme,
	RGB, colors#0x1000000, pairs#0x10000,
	setaf=\E[%?%p1%{8}%<%t3%p1%d%e38:2::%p1%{65536}%/%d:%p1%{256}%/%{255}%&%d:%p1%{255}%&%d%;m,
	setab=\E[%?%p1%{8}%<%t4%p1%d%e48:2::%p1%{65536}%/%d:%p1%{256}%/%{255}%&%d:%p1%{255}%&%d%;m,
	use=xterm-256color,
lmtest-direct-all|direct colour for every number,
	RGB, colors#0x1000000, pairs#0x10000,
	setaf=\E[38;2;%p1%{65536}%/%d;%p1%{256}%/%{255}%&%d;%p1%{255}%&%dm,
	setab=\E[48;2;%p1%{65536}%/%d;%p1%{256}%/%{255}%&%d;%p1%{255}%&%dm,
	use=xterm-256color,
TERMINFO
tic -x -o "$work/terminfo" "$work/direct.src"

# The foreground of the first 16 cells of a row, from the pane's colours.
foregrounds() {
  colours | "$python" -c '
import re, sys
row = sys.stdin.read().split("\n")[int(sys.argv[1]) - 1]
fg, shown, at = "default", [], 0
while at < len(row) and len(shown) < 16:
    m = re.compile(r"\x1b\[([0-9;]*)m").match(row, at)
    if not m:
        shown.append(fg)
        at += 1
        continue
    p = [int(x or 0) for x in m.group(1).split(";")]
    i = 0
    while i < len(p):
        if p[i] == 0 or p[i] == 39:
            fg = "default"
        elif 30 <= p[i] <= 37 or 90 <= p[i] <= 97:
            fg = "theme:%d" % (p[i] - 30 if p[i] < 90 else p[i] - 82)
        elif p[i] == 38 and p[i + 1] == 5:
            fg, i = "palette:%d" % p[i + 2], i + 2
        elif p[i] == 38 and p[i + 1] == 2:
            fg, i = "rgb:%02X%02X%02X" % tuple(p[i + 2:i + 5]), i + 4
        elif p[i] in (48,):
            i += 2 if p[i + 1] == 5 else 4
        i += 1
    at = m.end()
print(" ".join(shown))
' "$1"
}

# The PC's colours in its order (blue is 1, red 4), the VGA values of the bright half.
theme_low="theme:0 theme:4 theme:2 theme:6 theme:1 theme:5 theme:3 theme:7"
vga_low="rgb:000000 rgb:0000AA rgb:00AA00 rgb:00AAAA rgb:AA0000 rgb:AA00AA rgb:AA5500 rgb:AAAAAA"
vga_high="rgb:555555 rgb:5555FF rgb:55FF55 rgb:55FFFF rgb:FF5555 rgb:FF55FF rgb:FFFF55 rgb:FFFFFF"

while IFS='|' read -r type wanted; do
  rm -f "$work/status"
  start "$work/level" 80 25 'TERMINFO="$work/terminfo" TERM='"$type"' "$program" 2>"$work/err"; echo $? >"$work/status"; exec sleep 600'
  wait_for_viewer
  got=$(foregrounds 1)
  expect_eq "the 16 colours on $type" "$(eval echo "$wanted")" "$got"
  expect_eq "16 different colours on $type" 16 "$(tr ' ' '\n' <<<"$got" | sort -u | wc -l)"
  expect_eq "the title's bright white on $type" "rgb:FFFFFF" "$(foregrounds 21 | cut -d' ' -f6)"
  keys Escape
  wait_for_file "$work/status"
  expect_eq "exit status on $type" 0 "$(cat "$work/status")"
  expect_eq "no note on $type" "" "$(cat "$work/err")"
done <<'CASES'
lmtest-direct|$theme_low $vga_high
lmtest-direct-all|$vga_low $vga_high
CASES
