#!/usr/bin/env bash
# Keys typed during the pause stay pending and reach the shell afterwards; the write-back keeps
# the tail of a long file, a case-matched name, its mode and its hard link.
# Timeout: 60 seconds
. "$(dirname "$0")/helpers.sh" "$@"

make_save_file SAVED2.CK1 500
chmod 640 "$work/SAVED2.CK1"
ln "$work/SAVED2.CK1" "$work/link.ck1"

start "$work" 80 25 'stty -g >modes.before; "$program"; s=$?; stty -g >modes.after; echo status=$s
IFS= read -r line; echo "shell got [$line]"; exec sleep 600'

wait_for "$PROMPT"
keys 2 Enter
wait_for "Ciao......."
keys "typed ahead" Enter
wait_for "status=0"
wait_for "shell got [typed ahead]"
cmp -s "$work/SAVED2.CK1" <(patched_bytes 500) || fail "the save file is not patched with its tail kept"
expect_eq "mode and links" "640 2" "$(stat -c '%a %h' "$work/SAVED2.CK1")"
cmp -s "$work/link.ck1" "$work/SAVED2.CK1" || fail "the hard link differs"
[ ! -e "$work/saved2.ck1" ] || fail "a second file was created"
expect_modes_restored
