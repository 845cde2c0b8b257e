#!/usr/bin/env bash
# Standard input or output not a terminal: a message on standard error, a non-zero exit status,
# and nothing written to the terminal.
# Timeout: 60 seconds
. "$(dirname "$0")/helpers.sh" "$@"

expect_message() {
  grep -q "must both be a terminal" "$1" || fail "$2: no message on standard error, got: $(cat "$1")"
}

status=0
"$program" </dev/null >"$work/out" 2>"$work/err" || status=$?
[ "$status" -ne 0 ] || fail "no terminal at all: exit status 0"
expect_message "$work/err" "no terminal at all"
expect_eq "no terminal at all: nothing on standard output" "" "$(cat "$work/out")"

start "$demo" 80 25 '"$program" >"$work/out" 2>"$work/err"; echo $? >"$work/status"; exec sleep 600'
wait_for_file "$work/status"
[ "$(cat "$work/status")" -ne 0 ] || fail "output to a file: exit status 0"
expect_message "$work/err" "output to a file"
expect_eq "output to a file: nothing in the file" "" "$(cat "$work/out")"

rm -f "$work/status" "$work/err"
start "$demo" 80 25 '"$program" </dev/null 2>"$work/err"; echo $? >"$work/status"; exec sleep 600'
wait_for_file "$work/status"
[ "$(cat "$work/status")" -ne 0 ] || fail "input from /dev/null: exit status 0"
expect_message "$work/err" "input from /dev/null"
expect_eq "input from /dev/null: the terminal is untouched" "" "$(text | tr -d ' \n')"
expect_eq "input from /dev/null: no switch of screens" "0" "$(pane alternate_on)"
