#!/usr/bin/env bash
# SIGTERM, SIGHUP and SIGINT sent as the viewer takes P: it ends by that signal with the terminal
# as the shell had it, and levelmap.prn holds whole printouts only, or none.
# Timeout: 680 seconds
. "$(dirname "$0")/helpers.sh" "$@"

printout_bytes=11740  # the header, 90 rows of 128 cells and their line ends, the form feed
trials=6
repeats=20

cp -r "$demo" "$work/levels"
printouts="$work/levels/levelmap.prn"

# Whole printouts of one level are alike: the file must be a run of copies of one page.
whole_printouts() {
  python3 - "$printouts" "$printout_bytes" <<'PY'
import sys
data = open(sys.argv[1], "rb").read()
size = int(sys.argv[2])
if len(data) % size:
    sys.exit(f"{len(data)} bytes are not whole printouts of {size}")
pages = [data[i:i + size] for i in range(0, len(data), size)]
for number, page in enumerate(pages, 1):
    if not page.startswith(b"Vorn Tasil Map:  Episode 1   Level 1\r\n\n") or not page.endswith(b"\r\n\f"):
        sys.exit(f"printout {number} is not a whole page: {page[:40]!r} ... {page[-8:]!r}")
    if page != pages[0]:
        sys.exit(f"printout {number} differs from the first")
PY
}

printed=0
for signal in TERM HUP INT; do
  for trial in $(seq 1 $trials); do
    rm -f "$work/stty" "$work/pid"
    start "$work/levels" 80 25 'sh -c '\''echo $$ >"$1/pid"; exec "$2"'\'' - "$work" "$program"
echo "status $?"
stty -a >"$work/stty"
exec sleep 600'
    wait_for_viewer
    before=$(stat -c %s "$printouts" 2>/dev/null || echo 0)
    # P as a held key repeats it: the signal then lands among printouts, and later trials let
    # the viewer get further before it comes. The pause only spreads where it lands: what is
    # checked holds wherever that is, so a slow machine changes the spread, never the result.
    pid=$(cat "$work/pid")
    keys "$(printf 'P%.0s' $(seq 1 $repeats))" && sleep "0.00$((trial - 1))" && kill -s "$signal" "$pid"
    wait_for_file "$work/stty"
    wait_for "status $((128 + $(kill -l "$signal")))"
    expect_eq "the normal screen is back after SIG$signal, trial $trial" "0" "$(pane alternate_on)"
    for mode in echo icanon isig; do
      grep -qE "(^| )$mode( |$)" "$work/stty" ||
        fail "after SIG$signal, trial $trial, stty -a lacks $mode: $(cat "$work/stty")"
    done
    if [ -e "$printouts" ]; then
      problem=$(whole_printouts) || fail "after SIG$signal, trial $trial: $problem"
      printed=$((printed + ($(stat -c %s "$printouts") - before) / printout_bytes))
    fi
  done
done
echo "$printed of $((3 * trials * repeats)) printouts asked for were stored before the signal ended the viewer"
