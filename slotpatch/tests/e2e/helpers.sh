# slotpatch's end-to-end helpers on top of the shared library: a run in $work with the terminal's
# modes saved before and after, save files and their patched bytes. A script sources this with its
# argument, the slotpatch binary.
. "$(dirname "${BASH_SOURCE[0]}")/../../../tests/e2e/lib.sh" "$@"

# start_slotpatch [REDIRECTIONS [COLUMNS ROWS]]: slotpatch in a pane inside $work (80x25 unless
# given), between two saves of the terminal's modes; the words go on its command line. RUNNER may
# name a program to run it under.
RUNNER=${RUNNER:-}
start_slotpatch() {
  start "$work" "${2:-80}" "${3:-25}" \
    "stty -g >modes.before; $RUNNER \"\$program\" ${1:-}; s=\$?; stty -g >modes.after; exit \$s"
}

expect_modes_restored() {
  cmp -s "$work/modes.before" "$work/modes.after" ||
    fail "terminal modes changed: $(cat "$work/modes.before") -> $(cat "$work/modes.after")"
}

# A file of the given size with bytes 0, 1, 2, ... (mod 256).
make_save_file() {
  "$python" -c "import sys; sys.stdout.buffer.write(bytes(i % 256 for i in range($2)))" >"$work/$1"
}

# The same, with offsets 50 and 52 set to 255.
patched_bytes() {
  "$python" -c "import sys; b = bytearray(i % 256 for i in range($1)); b[50] = b[52] = 255; sys.stdout.buffer.write(b)"
}

PROMPT='Bitte Programmnummer (1-9) angeben:'
