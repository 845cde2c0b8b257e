# Mouse reports as a terminal sends them, for the viewer's mouse tests; sourced after helpers.sh.
# Columns and rows count from 1, as in the reports.

# Bytes into the pane as the terminal would send them (send-keys -H takes them in hex).
send_bytes() { keys -H $(printf '%s' "$1" | od -An -v -tx1); }

# The SGR form: ESC [ < button ; column ; row, M for a press, m for a release.
sgr() { printf '\033[<%d;%d;%d%s' "$1" "$2" "$3" "${4:-M}"; }
# The X10 form: ESC [ M and the button, the column and the row, each plus 32.
x10() { printf '\033[M'"\\$(printf %03o $((32 + $1)))\\$(printf %03o $((32 + $2)))\\$(printf %03o $((32 + $3)))"; }

sgr_click() { send_bytes "$(sgr 0 "$1" "$2")$(sgr 0 "$1" "$2" m)"; }
x10_click() { send_bytes "$(x10 0 "$1" "$2")$(x10 3 "$1" "$2")"; }
# A wheel step up or down: the button 64 or 65.
wheel_button() { if [ "$1" = down ]; then echo 65; else echo 64; fi; }
sgr_wheel() { send_bytes "$(sgr "$(wheel_button "$1")" 40 10)"; }
x10_wheel() { send_bytes "$(x10 "$(wheel_button "$1")" 40 10)"; }

# Whether the viewer's output last switched mouse reporting on or off ("never" before either),
# by the switch that xterm-256color's description gives.
mouse_reporting() {
  "$python" - "$work/output" "$@" <<'PYTHON'
import curses, sys
curses.setupterm("xterm-256color", sys.stderr.fileno())
switch = curses.tigetstr("XM")
on, off = curses.tparm(switch, 1), curses.tparm(switch, 0)
data = open(sys.argv[1], "rb").read()
last_on, last_off = data.rfind(on), data.rfind(off)
if len(sys.argv) > 2:
    print(data.count(on))
else:
    print("never" if last_on < 0 and last_off < 0 else "on" if last_on > last_off else "off")
PYTHON
}
mouse_reporting_is() { [ "$(mouse_reporting)" = "$1" ]; }
# How often the viewer's output switched mouse reporting on.
mouse_switched_on() { mouse_reporting count; }
