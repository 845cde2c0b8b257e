# The end-to-end library of both programs: the real program in a private tmux server, read back
# from the pane, every wait on a condition with a deadline that a loaded machine meets.
#
# How a script uses it (through its program's helpers.sh, which sources this file):
#   . "$(dirname "$0")/helpers.sh" "$@"     # $1 is the program; $program and $work are set
#   start "$work" 80 25                       # the program in DIR (here $work), in an 80x25 pane
#   wait_for "some text"                      # or wait_for_row, wait_for_cursor, wait_for_file
#   keys 1 Enter                              # tmux key names
#   expect_eq "what is checked" "wanted" "$(row 1)"
#   wait_for_exit; expect_eq "exit status" 0 "$(exit_status)"
# Name a script WHAT_test.sh in the program's tests/e2e; ctest runs it as PROGRAM.e2e.WHAT.
# Set deadline_seconds after sourcing for a run that is slower still (valgrind).
set -euo pipefail

program=$(realpath "$1")
test_name=$(basename "$0" .sh)
work=$(mktemp -d "${TMPDIR:-/tmp}/e2e-$test_name-XXXXXX")
socket_base="e2e-$$-$test_name"
socket=$socket_base
starts=0
# Generous: the test build runs under the sanitizers, on a loaded machine beside other tests.
deadline_seconds=60
# Debian's python, which has the terminal emulator that reading a byte stream needs.
python=/usr/bin/python3

# The server gets a UTF-8 locale of its own so that glyphs survive into captures.
tm() { env -u TMUX LC_ALL=C.UTF-8 tmux -u -L "$socket" -f /dev/null "$@"; }

cleanup() {
  tm kill-server 2>/dev/null || true
  rm -rf "$work" "${TMUX_TMPDIR:-/tmp}/tmux-$(id -u)/$socket_base"*
}
trap cleanup EXIT

# start DIR [COLUMNS ROWS [COMMAND]]: runs COMMAND (shell text, default: the program) in DIR, in
# a fresh session of that size, with TERM=xterm-256color and a UTF-8 locale. The pane stays after
# its process ends, for its exit status and screen. Every byte the command writes to the terminal
# is kept in $work/output.
start() {
  local dir=$1 columns=${2:-80} rows=${3:-25} command=${4:-'exec "$program"'}
  {
    printf 'program=%q\nwork=%q\n' "$program" "$work"
    printf 'cd %q || exit 99\n' "$dir"
    printf 'export TERM=xterm-256color LC_ALL=C.UTF-8\n'
    printf '%s\n' "$command"
  } >"$work/run.sh"
  # A server only ends some time after kill-server: each start gets a server of its own.
  tm kill-server 2>/dev/null || true
  starts=$((starts + 1))
  socket="$socket_base-$starts"
  # remain-on-exit is set before the command starts, so even a process that ends at once is kept.
  tm new-session -d -x "$columns" -y "$rows" -s e2e 'sleep 600' \; set-option -g remain-on-exit on
  : >"$work/output"
  tm pipe-pane -t e2e "cat >>$(printf %q "$work/output")"
  tm respawn-pane -k -t e2e "bash $work/run.sh"
}

keys() { tm send-keys -t e2e "$@"; }
pane() { tm display-message -p -t e2e "#{$1}"; }
cursor() { tm display-message -p -t e2e '#{cursor_x},#{cursor_y}'; }
# Dead once tmux has the exit status as well: pane_dead comes first, its status a little later.
dead() { [[ "$(tm display-message -p -t e2e '#{pane_dead}:#{pane_dead_status}#{pane_dead_signal}')" == 1:?* ]]; }
exit_status() { pane pane_dead_status; }

# The pane's rows (capture-pane OPTIONS). A dead pane has scrolled up one row for tmux's own
# notice, so its rows then start in the history. The state and the rows come from one tmux call,
# so that a pane dying in between cannot shift them.
capture() {
  local snapshot state dead_now history height first
  snapshot=$(tm display-message -p -t e2e '#{pane_dead}:#{history_size}:#{pane_height}' \; \
    capture-pane -p "$@" -t e2e -S -1)
  state=${snapshot%%$'\n'*}
  IFS=: read -r dead_now history height <<<"$state"
  # Line 1 is the state; line 2 the last row of the history, if there is one.
  first=2
  [ "${history:-0}" -eq 0 ] || [ "$dead_now" = 1 ] || first=3
  printf '%s\n' "$snapshot" | sed -n "$first,$((first + height - 1))p"
}
text() { capture; }
colours() { capture -e -N; }
row() { text | sed -n "$1p" | sed 's/ *$//'; }

fail() {
  echo "FAIL ($test_name): $*" >&2
  echo "--- screen:" >&2
  text >&2 || true
  exit 1
}

expect_eq() {
  local what=$1 wanted=$2 got=$3
  [ "$wanted" = "$got" ] || fail "$what"$'\n'"  wanted: $wanted"$'\n'"  got:    $got"
}

# until_true DESCRIPTION COMMAND...: polls COMMAND until it succeeds, failing at the deadline.
until_true() {
  local what=$1 end=$((SECONDS + deadline_seconds))
  shift
  until "$@"; do
    [ "$SECONDS" -lt "$end" ] || fail "timed out after $deadline_seconds s waiting for $what"
    sleep 0.05
  done
}

screen_has() { text | grep -qF -- "$1"; }
# Words that a narrow terminal may have wrapped over several rows.
words_shown() { text | tr -s ' \n' '  ' | grep -qF -- "$1"; }
row_is() { [ "$(row "$1")" = "$2" ]; }
cursor_is() { [ "$(cursor)" = "$1" ]; }
# tmux 3.3 can miss the SIGCHLD of a pane that ends quickly and keep it a zombie; any other
# child of the server that ends (run-shell) makes it reap them all.
reaped() {
  dead && return 0
  [ "$(pane pane_dead)" != 1 ] || tm run-shell -t e2e true
  return 1
}

wait_for() { until_true "\"$1\" on the screen" screen_has "$1"; }
wait_for_words() { until_true "\"$1\" on the screen" words_shown "$1"; }
wait_for_row() { until_true "row $1 to read \"$2\"" row_is "$1" "$2"; }
wait_for_cursor() { until_true "the cursor at $1" cursor_is "$1"; }
wait_for_file() { until_true "the file $1" test -e "$1"; }
wait_for_exit() { until_true "the process to end" reaped; }

# Seconds as a decimal, for checks that a wait lasted at least so long (never at most).
now() { date +%s.%N; }
elapsed_since() { awk -v a="$(now)" -v b="$1" 'BEGIN { printf "%.2f", a - b }'; }
at_least() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a >= b) }'; }
