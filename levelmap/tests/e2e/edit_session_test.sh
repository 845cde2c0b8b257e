#!/usr/bin/env bash
# -e on a real terminal: a cell set through row 24's prompt, the pen picked and put, a selection
# filled, copied and pasted, undone and redone, and saved, with the file's bytes checked; a file
# changed by another program is not overwritten until W again; a hang-up keeps the unsaved edits
# in NAME.unsaved; a save into a folder that cannot be written says why and changes nothing.
# Timeout: 240 seconds
. "$(dirname "$0")/helpers.sh" "$@"

mkdir "$work/level"
level=$work/level/worldal1.vt1
make_level "$level" 0,0,0x0C41
cp "$level" "$work/original"

row24_is() { [ "$(row 24 | sed 's/^ *//')" = "$1" ]; }
wait_for_row24() { until_true "row 24 to read \"$1\"" row24_is "$1"; }
# The values of the listed cells (ROW,COLUMN) of a level file, one line each.
cells_of() {
  "$python" - "$@" <<'PY'
import sys
data = open(sys.argv[1], "rb").read()
for place in sys.argv[2:]:
    r, c = map(int, place.split(","))
    o = (r * 128 + c) * 2
    print("%s %04X" % (place, data[o] << 8 | data[o + 1]))
PY
}
# Every cell but those listed as ROW,COLUMN=VALUE equals the original's.
same_but() {
  "$python" - "$work/original" "$@" <<'PY'
import sys
old = bytearray(open(sys.argv[1], "rb").read())
new = open(sys.argv[2], "rb").read()
for change in sys.argv[3:]:
    place, value = change.split("=")
    r, c = map(int, place.split(","))
    o = (r * 128 + c) * 2
    old[o:o + 2] = int(value, 16).to_bytes(2, "big")
sys.exit(0 if bytes(old) == new else 1)
PY
}

start "$work/level" 80 25 'echo $$ >"$work/pid"; exec "$program" -e 2>"$work/err"'
wait_for_viewer
wait_for_row24 "pen 0000 │ not modified"

# The cursor starts on map column 40, row 10.
keys Enter 1 e 4 1 Enter
wait_for_row24 "pen 0000 │ 1 edited, not saved"
keys y Right Space
wait_for_row24 "pen 1E41 │ 2 edited, not saved"
# A selection over columns 41-42, rows 10-11, filled with the pen: three more cells.
keys v Right Down Space
wait_for_row24 "pen 1E41 │ 5 edited, not saved"
# Copied back over the same block, then pasted three rows down; undone and redone.
keys v Left Up y
wait_for_row24 "copied 2 x 2 │ pen 1E41 │ 5 edited, not saved"
keys Down Down Down i
wait_for_row24 "pen 1E41 │ 9 edited, not saved"
keys u
wait_for_row24 "pen 1E41 │ 5 edited, not saved"
keys r
wait_for_row24 "pen 1E41 │ 9 edited, not saved"
keys w
wait_for_row24 "saved worldal1.vt1 │ pen 1E41 │ saved"
block="10,40=1E41 10,41=1E41 10,42=1E41 11,41=1E41 11,42=1E41 13,41=1E41 13,42=1E41 14,41=1E41
14,42=1E41"
# shellcheck disable=SC2086
same_but "$level" $block || fail "the saved level: $(cells_of "$level" 10,40 11,42 14,42)"
cmp -s "$level~" "$work/original" || fail "the backup is not the level as it was loaded"

# Another program changes the level: the next save is refused, W again overwrites.
"$python" - "$level" <<'PY'
import sys
path = sys.argv[1]
data = bytearray(open(path, "rb").read())
data[0:2] = b"\x0c\x42"
open(path, "wb").write(data)
PY
cp "$level" "$work/outside"
keys Down Down Space w
wait_for_row24 "changed on disk: W again overwrites it │ 1 edited, not saved"
cmp -s "$level" "$work/outside" || fail "the changed file was overwritten"
keys w
wait_for_row24 "saved worldal1.vt1 │ pen 1E41 │ saved"
expect_eq "the overwritten cell" "15,41 1E41" "$(cells_of "$level" 15,41)"

# A hang-up with unsaved edits: the edited map as NAME.unsaved, said on standard error.
cp "$level" "$work/saved"
keys Down Space
wait_for_row24 "pen 1E41 │ 1 edited, not saved"
kill -s HUP "$(cat "$work/pid")"
wait_for_file "$level.unsaved"
wait_for_exit
cmp -s "$level" "$work/saved" || fail "the level changed on the hang-up"
expect_eq "the unsaved cell" "16,41 1E41" "$(cells_of "$level.unsaved" 16,41)"
grep -qF "the unsaved edits of worldal1.vt1 are in $level.unsaved" "$work/err" ||
  fail "standard error: $(cat "$work/err")"

# A folder that cannot be written: root writes anywhere, so only another user can show it.
if [ "$(id -u)" != 0 ]; then
  rm -f "$level.unsaved" "$level~"
  chmod a-w "$work/level"
  start "$work/level" 80 25 'exec "$program" -e'
  wait_for_viewer
  keys Space w
  wait_for_row24 "not saved: cannot make a new file in the folder: Permission denied │ 1 edited, not saved"
  cmp -s "$level" "$work/saved" || fail "a failed save changed the level"
  chmod u+w "$work/level"
fi
