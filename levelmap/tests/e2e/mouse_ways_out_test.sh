#!/usr/bin/env bash
# No way out of the viewer leaves the terminal sending mouse reports: Esc, every signal that ends
# it, a crash (stops are in stop_continue_test.sh). A terminal type without a mouse runs without
# and says so once. (A terminal that has gone away takes the SIGHUP way out, and no bytes of it
# can be read.)
# Timeout: 220 seconds
. "$(dirname "$0")/helpers.sh" "$@"
. "$here/mouse_reports.sh"

launch='sh -c '\''echo $$ >"$1/pid"; exec "$2" --mouse 2>"$1/err"'\'' - "$work" "$program"
echo "status $?"
exec sleep 600'

start_viewer() {
  rm -f "$work/pid"
  start "$demo" 80 25 "$launch"
  wait_for_viewer
  until_true "mouse reporting on" mouse_reporting_is on
}

start_viewer
keys Escape
wait_for "status 0"
expect_eq "mouse reporting after Esc" "off" "$(mouse_reporting)"

for signal in INT TERM HUP QUIT SEGV BUS FPE ILL ABRT; do
  start_viewer
  kill -s "$signal" "$(cat "$work/pid")"
  wait_for "status "
  expect_eq "mouse reporting after SIG$signal" "off" "$(mouse_reporting)"
done

# No kmous in the description: nothing asks for reports, and a note comes after the end.
rm -f "$work/pid"
start "$demo" 80 25 "TERM=vt100 $launch"
wait_for "Vorn Tasil Level Mapper V1.0"
keys Escape
wait_for "status 0"
expect_eq "no mouse switch on vt100" "0" "$(grep -ac $'\e\\[?1000' "$work/output" || true)"
expect_eq "the note" "levelmap: this terminal's description has no mouse (kmous); the viewer ran without it" \
  "$(cat "$work/err")"
