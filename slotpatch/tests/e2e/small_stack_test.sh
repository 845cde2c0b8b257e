#!/usr/bin/env bash
# A stack too small for the terminal's description: the program fails before it changes any of
# the terminal's modes, and no save file is touched.
# Timeout: 60 seconds
. "$(dirname "$0")/helpers.sh" "$@"

make_save_file saved1.ck1 92
cp "$work/saved1.ck1" "$work/original"

start "$work" 80 25 'stty -g >modes.before; bash -c "ulimit -s 64; exec \"\$0\"" "$program"; s=$?
stty -g >modes.after; exit $s'
wait_for_exit
[ "$(exit_status)" != 0 ] || fail "the program ran on a stack of 64 KiB: the test shows nothing"
expect_modes_restored
cmp -s "$work/saved1.ck1" "$work/original" || fail "the save file changed"
