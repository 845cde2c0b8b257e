#!/usr/bin/env bash
# Valgrind's memcheck over a scripted run of an unsanitized build: movement, a level change, a
# printout, keys the viewer has no use for, Esc. Any error or lost block fails the test.
# Timeout: 60 seconds
. "$(dirname "$0")/helpers.sh" "$@"
deadline_seconds=180  # everything runs many times slower under valgrind

status() { printf '     Episode: %s    Level: %s                              Position: %s' "$@"; }

cp -r "$demo" "$work/levels"
# ncurses keeps caches to the end that valgrind counts as possibly lost: only blocks that nothing
# points to are shown and counted.
start "$work/levels" 80 25 'valgrind --quiet --error-exitcode=99 --leak-check=full \
  --show-leak-kinds=definite,indirect --errors-for-leak-kinds=definite,indirect \
  --log-file="$work/valgrind.log" "$program"
echo "status $?"
exec sleep 600'
wait_for_viewer
keys Right Down PgDn Tab
wait_for_row 23 "$(status 1 1 "057, 19")"
keys L 2 1
wait_for_row 23 "$(status 2 1 "040, 10")"
keys P
wait_for_file "$work/levels/levelmap.prn"
keys z F5 C-a Home M-x
keys Escape
wait_for "status "
expect_eq "the exit status under valgrind" "status 0" "$(text | grep -o 'status [0-9]*')"
[ ! -s "$work/valgrind.log" ] || fail "valgrind reported: $(cat "$work/valgrind.log")"
