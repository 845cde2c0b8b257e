#!/usr/bin/env bash
# The terminal goes away under the waiting viewer: whether SIGHUP comes, is ignored or cannot come
# (no controlling terminal), the viewer ends instead of spinning on a terminal that reads nothing.
# Timeout: 60 seconds
. "$(dirname "$0")/helpers.sh" "$@"

# A zombie has ended too: nothing may be left to reap it.
viewer_ended() {
  [ ! -e "/proc/$1" ] || [ "$(cut -d' ' -f3 "/proc/$1/stat" 2>/dev/null)" = Z ]
}

pid=""
trap 'if [ -n "$pid" ]; then kill -KILL "$pid" 2>/dev/null || true; fi; cleanup' EXIT

while IFS='|' read -r variant launch; do
  rm -f "$work/pid"
  start "$demo" 80 25 "$launch sh -c 'echo \$\$ >\"\$1/pid\"; exec \"\$2\"' - \"\$work\" \"\$program\""
  wait_for_viewer
  pid=$(cat "$work/pid")
  began=$(date +%s%N)
  tm kill-server
  until_true "the viewer to end once the terminal is gone ($variant)" viewer_ended "$pid"
  echo "$variant: ended $((($(date +%s%N) - began) / 1000000)) ms after the terminal went away"
done <<'CASES'
SIGHUP delivered|
SIGHUP ignored|trap '' HUP;
no controlling terminal|setsid
CASES
