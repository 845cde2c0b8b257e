# Shared by the end-to-end scripts: a private tmux server, screen polling, the exit status.
# Usage in a script: source lib.sh "$@" (the first argument is the slotpatch binary).
set -euo pipefail

BIN=$(realpath "$1")
TEST_NAME=$(basename "$0" .sh)
SOCKET="slotpatch-$$-$TEST_NAME"
WORK=$(mktemp -d "/tmp/slotpatch-$TEST_NAME-XXXXXX")

tm() { tmux -L "$SOCKET" -f /dev/null "$@"; }

cleanup() {
  tm kill-server 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT

fail() {
  echo "FAIL ($TEST_NAME): $*"
  echo "--- screen ---"
  rows 2>/dev/null || true
  exit 1
}

# Runs slotpatch in an 80x25 session inside $WORK, wrapped so that the terminal's modes are
# saved before and after; extra words go on the program's command line (redirections).
# RUNNER may name a program to run it under.
RUNNER=${RUNNER:-}
start() {
  local redirect=${1:-}
  tm new-session -d -s t -x 80 -y 25 -c "$WORK" \
    "stty -g >modes.before; env TERM=xterm-256color LC_ALL=C.UTF-8 $RUNNER '$BIN' $redirect; s=\$?; stty -g >modes.after; exit \$s" \; \
    set -g remain-on-exit on
}

screen() { tm capture-pane -p -e -t t; }
# A dead pane has scrolled up one row for tmux's own notice, so its rows start in the history.
rows() {
  if dead; then tm capture-pane -p -t t -S -1 -E 23; else tm capture-pane -p -t t; fi
}
row() { rows | sed -n "${1}p"; }
cursor() { tm display -p -t t '#{cursor_x},#{cursor_y}'; }
# Dead once tmux has both the exit status and the closed terminal: only then is its notice drawn.
dead() { [[ "$(tm display -p -t t '#{pane_dead}:#{pane_dead_status}#{pane_dead_signal}')" == 1:?* ]]; }
status() { tm display -p -t t '#{pane_dead_status}'; }
now() { date +%s.%N; }
# Generous: the test build runs under the sanitizers, on a loaded machine beside other tests.
DEADLINE=${DEADLINE:-60}
elapsed_since() { awk -v a="$(now)" -v b="$1" 'BEGIN { printf "%.2f", a - b }'; }
at_least() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a >= b) }'; }

# Polls the screen until it holds the text, for at most the given seconds (default $DEADLINE).
wait_for() {
  local text=$1 deadline=$(( $(date +%s) + ${2:-$DEADLINE} ))
  until screen | grep -qF -- "$text"; do
    [ "$(date +%s)" -le "$deadline" ] || fail "no \"$text\" on the screen"
    sleep 0.05
  done
}

wait_cursor() {
  local want=$1 deadline=$(( $(date +%s) + ${2:-$DEADLINE} ))
  until [ "$(cursor)" = "$want" ]; do
    [ "$(date +%s)" -le "$deadline" ] || fail "cursor at $(cursor), wanted $want"
    sleep 0.05
  done
}

# tmux 3.3 can miss the SIGCHLD of a pane that ends quickly and keep it a zombie; any other
# child of the server that ends (run-shell) makes it reap them all.
wait_dead() {
  local deadline=$(( $(date +%s) + ${1:-$DEADLINE} ))
  until dead; do
    [ "$(date +%s)" -le "$deadline" ] || fail "the program did not end"
    [ "$(tm display -p -t t '#{pane_dead}')" = 1 ] && tm run-shell -t t true
    sleep 0.05
  done
}

expect_eq() { [ "$1" = "$2" ] || fail "$3: got [$1], wanted [$2]"; }

expect_modes_restored() {
  cmp -s "$WORK/modes.before" "$WORK/modes.after" || fail "terminal modes changed: $(cat "$WORK/modes.before") -> $(cat "$WORK/modes.after")"
}

# A file of the given size with bytes 0, 1, 2, ... (mod 256).
make_save_file() {
  python3 -c "import sys; sys.stdout.buffer.write(bytes(i % 256 for i in range($2)))" >"$WORK/$1"
}

# The same, with offsets 50 and 52 set to 255.
patched_bytes() {
  python3 -c "import sys; b = bytearray(i % 256 for i in range($1)); b[50] = b[52] = 255; sys.stdout.buffer.write(b)"
}

PROMPT='Bitte Programmnummer (1-9) angeben:'
