#!/usr/bin/env bash
# Two viewers take P again and again in one folder on a disk that fills: levelmap.prn holds whole
# printouts only (no part of one, no block of zeros), and both viewers go on and end with Esc.
# The disk is a small tmpfs in a mount namespace of the test's own; where none can be had (not
# root, no user namespaces) the test is skipped.
# Timeout: 110 seconds
. "$(dirname "$0")/../../../tests/e2e/own_mounts.sh" "a small disk" "$0" "$@"
. "$(dirname "$0")/helpers.sh" "$@"

rounds=5
presses=20
disk=$work/disk
mkdir "$disk"
# The level takes 6 pages of 4 KiB; 18 pages are left, room for 6 printouts and part of a 7th.
if ! mount -t tmpfs -o size=96k tmpfs "$disk"; then
  echo "SKIP: cannot mount a tmpfs here"
  exit 77
fi
trap 'tm kill-server 2>/dev/null || true; umount -l "$disk" 2>/dev/null || true; cleanup' EXIT
cp "$demo/worldal1.vt1" "$disk"
printouts=$disk/levelmap.prn

status() { printf '     Episode: 1    Level: 1                              Position: %s' "$1"; }
in_window() { [ "$(tm capture-pane -p -t "e2e:$1" | sed -n "$2p" | sed 's/ *$//')" = "$3" ]; }
window_has() { tm capture-pane -p -t "e2e:$1" | grep -qF -- "$2"; }

start "$disk" 80 25 '"$program"; echo "status $?"; exec sleep 600'
tm new-window -t e2e:1 "cd $(printf %q "$disk") && TERM=xterm-256color LC_ALL=C.UTF-8 $(printf %q "$program"); echo \"status \$?\"; exec sleep 600"
for window in 0 1; do until_true "the viewer in window $window" in_window "$window" 23 "$(status "040, 10")"; done

for round in $(seq "$rounds"); do
  : >"$printouts"  # the same file: room again for both viewers
  ps=$(printf 'P%.0s' $(seq "$presses"))
  tm send-keys -t e2e:0 "$ps" Right \; send-keys -t e2e:1 "$ps" Right
  for window in 0 1; do
    until_true "window $window to take its P" in_window "$window" 23 "$(status "041, 10")"
  done
  tm send-keys -t e2e:0 Left \; send-keys -t e2e:1 Left
  for window in 0 1; do until_true "window $window to step back" in_window "$window" 23 "$(status "040, 10")"; done
  problem=$("$python" "$here/whole_printouts.py" - "$printouts") || fail "round $round: $problem"
  echo "round $round: $(($(stat -c %s "$printouts") / 11740)) whole printouts stored of $((2 * presses)) asked for"
done

for window in 0 1; do
  tm send-keys -t "e2e:$window" Escape
  until_true "window $window to end with status 0" window_has "$window" "status 0"
done
