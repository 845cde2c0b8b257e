#!/usr/bin/env bash
# Started with standard input, output or error closed: no file the viewer opens takes the closed
# one's place. Without input or output it refuses as for any non-terminal; without standard error
# it runs, and its printout goes into levelmap.prn alone.
# Timeout: 60 seconds
. "$(dirname "$0")/helpers.sh" "$@"

cp -r "$demo" "$work/levels"
printouts=$work/levels/levelmap.prn

for fd in 0 1; do
  rm -f "$work/err" "$work/status"
  start "$work/levels" 80 25 '"$program" '"$fd"'>&- 2>"$work/err"; echo $? >"$work/status"; exec sleep 600'
  wait_for_file "$work/status"
  expect_eq "descriptor $fd closed: exit status" "1" "$(cat "$work/status")"
  grep -q "must both be a terminal" "$work/err" ||
    fail "descriptor $fd closed: no message on standard error, got: $(cat "$work/err")"
done

rm -f "$work/pid"
start "$work/levels" 80 25 'sh -c '\''echo $$ >"$1/pid"; exec "$2" 2>&-'\'' - "$work" "$program"
echo "status $?"
exec sleep 600'
wait_for_viewer
keys P
wait_for_file "$printouts"
expect_eq "standard error while the viewer runs" "/dev/null" "$(readlink "/proc/$(cat "$work/pid")/fd/2")"
keys P Escape
wait_for "status 0"
problem=$("$python" "$here/whole_printouts.py" 2 "$printouts") || fail "standard error closed: $problem"
