#!/usr/bin/env bash
# -o into whatever stands at its target, as a table: a device or a FIFO is written as it is (a
# FIFO that nothing reads is refused at once), a link is followed and kept, a file replaced keeps
# its modes, a new file (also of the longest name) appears whole, and no temporary file is left. The devices are those of a /dev of the
# test's own, in a mount namespace of its own, so the real /dev is never written to; where no
# namespace can be had the test is skipped.
# Timeout: 80 seconds
. "$(dirname "$0")/../../../tests/e2e/own_mounts.sh" "a /dev of the test's own" "$0" "$@"
. "$(dirname "$0")/helpers.sh" "$@"

export LC_ALL=C.UTF-8
# The devices are made in a small tmpfs, by mknod as root or, in a user namespace where that is
# not allowed, as bind mounts of the system's, and that tmpfs then stands over /dev.
dev=$work/dev
mkdir "$dev"
if ! mount -t tmpfs -o size=64k,mode=755 tmpfs "$dev"; then
  echo "SKIP: cannot mount a tmpfs here"
  exit 77
fi
trap 'umount -l /dev 2>/dev/null || true; umount -R -l "$dev" 2>/dev/null || true; cleanup' EXIT
device() {
  local name=$1 major=$2 minor=$3
  mknod -m 666 "$dev/$name" c "$major" "$minor" 2>/dev/null && return
  touch "$dev/$name" && mount --bind "/dev/$name" "$dev/$name"
}
device null 1 3 && device full 1 7 || { echo "SKIP: cannot make devices here"; exit 77; }
ln -s /proc/self/fd "$dev/fd"
ln -s /proc/self/fd/0 "$dev/stdin"
ln -s /proc/self/fd/1 "$dev/stdout"
ln -s /proc/self/fd/2 "$dev/stderr"
if ! mount --rbind "$dev" /dev; then
  echo "SKIP: cannot mount over /dev here"
  exit 77
fi

"$program" -d "$demo" -o - --format=txt >"$work/map.txt" || fail "the map as text"
cd "$work"
mkdir out
long=$(printf 'n%.0s' $(seq 251)).txt
device_numbers() { stat -c '%F %t,%T' "$1"; }
# A reader that has the FIFO open before the export starts, as one still opening it would not be
# seen: it copies what comes into $2 and ends once the writer closes. $reader is its process.
read_fifo() {
  rm -f "$work/reading"
  "$python" - "$1" "$2" "$work/reading" <<'PY' &
import os, select, sys
fd = os.open(sys.argv[1], os.O_RDONLY | os.O_NONBLOCK)
open(sys.argv[3], "w").close()
with open(sys.argv[2], "wb") as out:
    while True:
        # Until a writer has come, the FIFO is neither readable nor at its end.
        select.select([fd], [], [], 60)
        try:
            data = os.read(fd, 65536)
        except BlockingIOError:
            continue
        if not data:
            break
        out.write(data)
PY
  reader=$!
  wait_for_file "$work/reading"
}
modes() { stat -c %a "$1"; }

rows=0
# what | preparation (shell, in out/) | status | stderr (extended regex; empty: nothing) |
# the target | the check afterwards (shell, in out/)
while IFS='|' read -r what prepare status err target check; do
  [[ -z $what || $what == \#* ]] && continue
  rows=$((rows + 1))
  rm -rf out && mkdir out && cd out
  eval "$prepare"
  rc=0
  # A run that waits for ever is cut short, and fails its row.
  eval "timeout 120 \"\$program\" -d \"\$demo\" --format=txt -o $target" 2>"$work/err" || rc=$?
  expect_eq "$what: exit status ($(cat "$work/err"))" "$status" "$rc"
  if [[ -z $err ]]; then
    expect_eq "$what: standard error" "" "$(cat "$work/err")"
  else
    grep -qE -- "$err" "$work/err" || fail "$what: standard error lacks /$err/: $(cat "$work/err")"
  fi
  eval "$check" || fail "$what: the check failed: $check"
  left=$(find "$work/out" /dev -name '.levelmap-*')
  expect_eq "$what: temporary files left" "" "$left"
  cd "$work"
done <<'TABLE'
/dev/null stays the device||0||/dev/null|[ "$(device_numbers /dev/null)" = "character special file 1,3" ]
/dev/full stays the device and fills||1|^levelmap: cannot write /dev/full: No space left on device$|/dev/full|[ "$(device_numbers /dev/full)" = "character special file 1,7" ]
/dev/stdout into a pipe|mkfifo pipe; timeout 60 cat pipe >"$work/got" & reader=$!|0||/dev/stdout >pipe|wait "$reader" && cmp -s "$work/got" "$work/map.txt" && [ -L /dev/stdout ]
/dev/stdout onto a file||0||/dev/stdout >"$work/got"|cmp -s "$work/got" "$work/map.txt" && [ -L /dev/stdout ]
a FIFO is written into|mkfifo map.txt; read_fifo map.txt "$work/got"|0||map.txt|wait "$reader" && cmp -s "$work/got" "$work/map.txt" && [ -p map.txt ]
a FIFO that nothing reads is refused|mkfifo map.txt|1|^levelmap: cannot write map.txt: a FIFO that nothing reads$|map.txt|[ -p map.txt ] && [ "$(ls -A)" = map.txt ]
a link to a FIFO that nothing reads|mkfifo real; ln -s real link|1|^levelmap: cannot write link: a FIFO that nothing reads$|link|[ -p real ] && [ "$(readlink link)" = real ]
a file of mode 600 keeps it|echo old >map.txt; chmod 600 map.txt|0||map.txt|cmp -s map.txt "$work/map.txt" && [ "$(modes map.txt)" = 600 ]
a link to a file keeps the link|mkdir real; echo old >real/map.txt; chmod 640 real/map.txt; ln -s real/map.txt link|0||link|[ "$(readlink link)" = real/map.txt ] && cmp -s real/map.txt "$work/map.txt" && [ "$(modes real/map.txt)" = 640 ]
a link to nothing makes its file|ln -s made.txt link|0||link|[ "$(readlink link)" = made.txt ] && cmp -s made.txt "$work/map.txt"
a new file||0||new.txt|cmp -s new.txt "$work/map.txt" && [ "$(ls -A)" = new.txt ]
a name of 255 bytes||0||"$long"|cmp -s "$long" "$work/map.txt"
a socket is not replaced|"$python" -c 'import socket; socket.socket(socket.AF_UNIX).bind("map.txt")'|1|^levelmap: cannot write map.txt: No such device or address$|map.txt|[ -S map.txt ]
TABLE
echo "$rows export targets behave as expected"
