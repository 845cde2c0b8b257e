#!/usr/bin/env bash
# P where levelmap.prn is not a plain file that stays put: a FIFO without a reader, a FIFO whose
# reader leaves, a file size limit, the file removed or renamed between two P. In each the viewer
# goes on, answers Esc with status 0 and leaves the terminal's modes as they were, a printout that
# cannot be delivered is lost, the next P tries again, and files hold whole printouts only.
# Timeout: 370 seconds
. "$(dirname "$0")/helpers.sh" "$@"

status() { printf '     Episode: 1    Level: 1                              Position: %s' "$1"; }
levels=$work/levels
printouts=$levels/levelmap.prn
reader=""
trap 'if [ -n "$reader" ]; then kill "$reader" 2>/dev/null || true; fi; cleanup' EXIT

# P (or several), then a step right and back: once the step shows, every P before it was taken.
press() {
  keys "$@" Right
  wait_for_row 23 "$(status "041, 10")"
  keys Left
  wait_for_row 23 "$(status "040, 10")"
}

whole() {
  local problem
  problem=$("$python" "$here/whole_printouts.py" "$@") || fail "$case: $problem"
}

# read_fifo COUNT OUT: reads COUNT bytes from the printer FIFO into OUT, then leaves; OUT.ready
# appears once the FIFO is open, so that the viewer finds a reader.
read_fifo() {
  "$python" - "$printouts" "$1" "$2" <<'PY' &
import os, select, sys
fifo, count, out = sys.argv[1], int(sys.argv[2]), sys.argv[3]
fd = os.open(fifo, os.O_RDONLY | os.O_NONBLOCK)
open(out + ".ready", "w").close()
data = b""
while len(data) < count:
    select.select([fd], [], [])
    data += os.read(fd, count - len(data))
open(out, "wb").write(data)
PY
  reader=$!
  wait_for_file "$2.ready"
}

wait_reader() {
  wait "$reader" || fail "$case: the FIFO's reader failed"
  reader=""
}

fifo_without_reader() {
  mkfifo "$printouts"
  press P
  read_fifo 11740 "$work/got"
  press P
  wait_reader
  whole 1 "$work/got"
}

fifo_reader_leaves() {
  mkfifo "$printouts"
  read_fifo 11740 "$work/got"
  press P
  wait_reader
  whole 1 "$work/got"
  press P P
  read_fifo 11740 "$work/again"
  press P
  wait_reader
  whole 1 "$work/again"
}

size_limit() {
  press P
  press P P
  whole 1 "$printouts"
}

removed() {
  press P
  rm "$printouts"
  press P
  whole 1 "$printouts"
}

renamed() {
  press P
  mv "$printouts" "$levels/old.prn"
  press P
  whole 1 "$printouts" 1 "$levels/old.prn"
}

while IFS='|' read -r case launch; do
  rm -rf "$levels" "$work/before" "$work/after" "$work"/got* "$work"/again*
  mkdir "$levels"
  cp "$demo"/worldal1.vt1 "$levels"
  start "$levels" 80 25 'stty -a >"$work/before"
'"$launch"'
echo "status $?"
stty -a >"$work/after"
exec sleep 600'
  wait_for_viewer
  "$case"
  keys Escape
  wait_for_file "$work/after"
  expect_eq "$case: the exit status" "status 0" "$(text | grep -o 'status [0-9]*')"
  expect_eq "$case: the terminal's modes afterwards" "$(cat "$work/before")" "$(cat "$work/after")"
done <<'CASES'
fifo_without_reader|"$program"
fifo_reader_leaves|"$program"
size_limit|(ulimit -f 20; exec "$program")
removed|"$program"
renamed|"$program"
CASES
