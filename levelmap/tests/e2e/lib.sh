# Helpers for the end-to-end tests: the real viewer in a private tmux server, read back by capture.
# A test sources this with its arguments: the levelmap binary and the folder of demo levels.
set -euo pipefail

viewer=$1
demo=$2
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
work=$(mktemp -d)
socket_base="lm-$$-$(basename "$0" .sh)"
socket=$socket_base
starts=0
# Generous: the test build runs under the sanitizers, on a loaded machine beside other tests.
deadline_seconds=60
# Debian's python, which has the terminal emulator the stream reader needs.
python=/usr/bin/python3

# The server gets a UTF-8 locale of its own so that glyphs survive into captures.
tm() { env -u TMUX LC_ALL=C.UTF-8 tmux -u -L "$socket" -f /dev/null "$@"; }

cleanup() {
  tm kill-server 2>/dev/null || true
  rm -rf "$work" "${TMUX_TMPDIR:-/tmp}/tmux-$(id -u)/$socket_base"*
}
trap cleanup EXIT

# start DIR [COLUMNS ROWS [COMMAND]]: runs COMMAND (shell text; default: the viewer) in DIR, in a
# fresh session of that size. The pane stays after its process ends, for its exit status and screen.
# Every byte the command writes to the terminal is kept in $work/output.
start() {
  local dir=$1 columns=${2:-80} rows=${3:-25} command=${4:-'exec "$viewer"'}
  {
    printf 'viewer=%q\nwork=%q\n' "$viewer" "$work"
    printf 'cd %q || exit 99\n' "$dir"
    printf 'export TERM=xterm-256color LC_ALL=C.UTF-8\n'
    printf '%s\n' "$command"
  } >"$work/run.sh"
  # A server only ends some time after kill-server: each start gets a server of its own.
  tm kill-server 2>/dev/null || true
  starts=$((starts + 1))
  socket="$socket_base-$starts"
  # remain-on-exit is set before the command starts, so even a process that ends at once is kept.
  tm new-session -d -x "$columns" -y "$rows" -s lm 'sleep 600' \; set-option -g remain-on-exit on
  : >"$work/output"
  tm pipe-pane -t lm "cat >>$(printf %q "$work/output")"
  tm respawn-pane -k -t lm "bash $work/run.sh"
}

keys() { tm send-keys -t lm "$@"; }
text() { tm capture-pane -p -t lm; }
colours() { tm capture-pane -p -e -N -t lm; }
row_text() { text | sed -n "$1p" | sed 's/ *$//'; }
cursor() { tm display-message -p -t lm '#{cursor_x},#{cursor_y}'; }
pane() { tm display-message -p -t lm "#{$1}"; }
cells() { colours | "$python" "$here/screen_cells.py" "$@"; }
# drawn ROW COLUMN: the looks written to that cell so far, from the bytes in $work/output.
drawn() { "$python" "$here/screen_cells.py" drawn "$work/output" "$@"; }
make_level() { "$python" "$here/screen_cells.py" level "$@"; }

fail() {
  echo "FAIL: $*" >&2
  echo "--- screen:" >&2
  text >&2 || true
  exit 1
}

expect_eq() {
  local what=$1 wanted=$2 got=$3
  [ "$wanted" = "$got" ] || fail "$what"$'\n'"  wanted: $wanted"$'\n'"  got:    $got"
}

# until DESCRIPTION COMMAND...: polls COMMAND until it succeeds, failing at the deadline.
until_true() {
  local what=$1 end=$((SECONDS + deadline_seconds))
  shift
  until "$@"; do
    [ "$SECONDS" -lt "$end" ] || fail "timed out waiting for $what"
    sleep 0.05
  done
}

screen_has() { text | grep -qF -- "$1"; }
# Words that a narrow terminal may have wrapped over several rows.
words_shown() { text | tr -s ' \n' '  ' | grep -qF -- "$1"; }
row_is() { [ "$(row_text "$1")" = "$2" ]; }
cursor_is() { [ "$(cursor)" = "$1" ]; }
# Dead once tmux has the exit status as well: pane_dead comes first, its status a little later.
pane_dead() { [[ "$(tm display-message -p -t lm '#{pane_dead}:#{pane_dead_status}#{pane_dead_signal}')" == 1:?* ]]; }

wait_for() { until_true "\"$1\" on the screen" screen_has "$1"; }
wait_for_words() { until_true "\"$1\" on the screen" words_shown "$1"; }
wait_for_row() { until_true "row $1 to read \"$2\"" row_is "$1" "$2"; }
wait_for_cursor() { until_true "the cursor at $1" cursor_is "$1"; }
wait_for_file() { until_true "the file $1" test -e "$1"; }
# tmux 3.3 can miss the SIGCHLD of a pane that ends quickly and keep it a zombie; any other
# child of the server that ends (run-shell) makes it reap them all.
reaped() {
  pane_dead && return 0
  [ "$(pane pane_dead)" != 1 ] || tm run-shell -t lm true
  return 1
}
wait_for_exit() { until_true "the process to end" reaped; }

# The viewer's screen once it is up: the title stands on row 21 and the cursor rests on row 23.
wait_for_viewer() {
  wait_for "Vorn Tasil Level Mapper V1.0"
  wait_for_cursor "74,22"
}
