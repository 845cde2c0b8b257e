#!/usr/bin/env bash
# Keys typed during the pause stay pending and reach the shell afterwards; the write-back keeps
# the tail of a long file, a case-matched name, its mode and its hard link.
source "$(dirname "$0")/lib.sh" "$@"

make_save_file SAVED2.CK1 500
chmod 640 "$WORK/SAVED2.CK1"
ln "$WORK/SAVED2.CK1" "$WORK/link.ck1"

tm new-session -d -s t -x 80 -y 25 -c "$WORK" \
  "stty -g >modes.before; env TERM=xterm-256color LC_ALL=C.UTF-8 '$BIN'; s=\$?; stty -g >modes.after; echo status=\$s; IFS= read -r line; echo \"shell got [\$line]\"; sleep 60"

wait_for "$PROMPT"
tm send-keys -t t 2 Enter
wait_for "Ciao......."
tm send-keys -t t "typed ahead" Enter
wait_for "status=0"
wait_for "shell got [typed ahead]"
cmp -s "$WORK/SAVED2.CK1" <(patched_bytes 500) || fail "the save file is not patched with its tail kept"
expect_eq "$(stat -c '%a %h' "$WORK/SAVED2.CK1")" "640 2" "mode and links"
cmp -s "$WORK/link.ck1" "$WORK/SAVED2.CK1" || fail "the hard link differs"
[ ! -e "$WORK/saved2.ck1" ] || fail "a second file was created"
expect_modes_restored
