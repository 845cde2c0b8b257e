#!/usr/bin/env bash
# --palette=vga on a 256-colour terminal: the screen is drawn in the palette entries nearest the
# PC's colours, not in the 16 the terminal's theme sets; on an 8-colour terminal the viewer keeps
# the terminal's colours and says so on standard error once it has ended.
# Timeout: 80 seconds
. "$(dirname "$0")/helpers.sh" "$@"

# Colour codes as tmux reports them: 38;5;N and 48;5;N for palette entries, 3x/4x/9x/10x for the
# theme's 16 colours.
colour_codes() {
  colours | grep -oE $'\x1b\\[[0-9;]*m' | tr -d $'\x1b[m' | tr ';' '\n' | awk '
    $0 == 38 || $0 == 48 { kind = $0; next }
    kind != "" && $0 == 5 { next }
    kind != "" { print kind ":" $0; kind = ""; next }
    ($0 >= 30 && $0 <= 37) || ($0 >= 40 && $0 <= 47) || ($0 >= 90 && $0 <= 107) { print "theme:" $0 }
  ' | sort -u
}

start "$demo" 80 25 '"$program" --palette=vga 2>"$work/err"; echo $? >"$work/status"; exec sleep 600'
wait_for_viewer
codes=$(colour_codes)
# Bright white on blue around the window; light grey, yellow and light blue among the demo's cells.
for code in 48:19 38:231 38:248 38:227 38:63; do
  grep -qx "$code" <<<"$codes" || fail "no $code among the colours:"$'\n'"$codes"
done
theme=$(grep '^theme:' <<<"$codes" || true)
expect_eq "no colour of the terminal's theme" "" "$theme"
# Every entry is one that the PC's colours map to.
allowed="16 19 34 37 124 127 130 248 240 63 83 87 203 207 227 231"
for code in $(cut -d: -f2 <<<"$codes"); do
  grep -qw "$code" <<<"$allowed" || fail "palette entry $code is none of the PC's colours"
done
keys Escape
wait_for_file "$work/status"
expect_eq "exit status" "0" "$(cat "$work/status")"
expect_eq "no note on a 256-colour terminal" "" "$(cat "$work/err")"
expect_eq "the final screen keeps its colours" "48:19" "$(colour_codes | grep '^48:')"

# The default keeps the theme's colours: blue is the theme's blue.
rm -f "$work/status"
start "$demo" 80 25 '"$program"; echo $? >"$work/status"; exec sleep 600'
wait_for_viewer
colour_codes | grep -qx "theme:44" || fail "the default palette does not use the theme's blue"
keys Escape
wait_for_file "$work/status"

# Direct colour, through a terminal description of the test's own: the exact values, and black
# one step off, since this description sends values below 8 as the theme's colours.
mkdir "$work/terminfo"
cat >"$work/direct.src" <<'TERMINFO'
lmtest-direct|direct colour as the test has it,
	RGB, colors#0x1000000, pairs#0x10000,
	setaf=\E[%?%p1%{8}%<%t3%p1%d%e38:2::%p1%{65536}%/%d:%p1%{256}%/%{255}%&%d:%p1%{255}%&%d%;m,
	setab=\E[%?%p1%{8}%<%t4%p1%d%e48:2::%p1%{65536}%/%d:%p1%{256}%/%{255}%&%d:%p1%{255}%&%d%;m,
	use=xterm-256color,
TERMINFO
tic -x -o "$work/terminfo" "$work/direct.src"
rm -f "$work/status"
start "$demo" 80 25 'TERMINFO="$work/terminfo" TERM=lmtest-direct "$program" --palette=vga 2>"$work/err"; echo $? >"$work/status"; exec sleep 600'
wait_for_viewer
direct=$(colours | grep -oE $'\x1b\\[[34]8;2;[0-9;]+m' | tr -d $'\x1b[m' | sort -u)
for code in "48;2;0;0;170" "38;2;255;255;255" "38;2;170;170;170" "48;2;1;1;1"; do
  grep -qx "$code" <<<"$direct" || fail "direct colour: no $code among:"$'\n'"$direct"
done
keys Escape
wait_for_file "$work/status"
expect_eq "direct colour: no note" "" "$(cat "$work/err")"

# Eight colours only: the terminal's colours, and a note once the viewer has ended.
rm -f "$work/status"
start "$demo" 80 25 'TERM=xterm "$program" --palette=vga 2>"$work/err"; echo $? >"$work/status"; exec sleep 600'
wait_for_viewer
keys Escape
wait_for_file "$work/status"
expect_eq "exit status on 8 colours" "0" "$(cat "$work/status")"
grep -q "the PC's colours were shown in the terminal's own" "$work/err" ||
  fail "no note on standard error: $(cat "$work/err")"
echo "the PC's palette shows on 256 colours and is noted on 8"
