#!/usr/bin/env bash
# A save file shorter than 92 bytes: the report goes to standard output, exit status 100, the
# file is unchanged and no closing text is shown.
source "$(dirname "$0")/lib.sh" "$@"

make_save_file saved1.ck1 91
cp "$WORK/saved1.ck1" "$WORK/original"

start '>stdout.txt'
wait_for "$PROMPT"
tm send-keys -t t 1 Enter
wait_dead
expect_eq "$(status)" 100 "exit status"
expect_eq "$(od -An -c "$WORK/stdout.txt" | tr -s ' ')" \
  "$(printf 'Runtime error 100 at 0001:0010.\r\n' | od -An -c | tr -s ' ')" "standard output"
expect_eq "$(row 1)" "${PROMPT}1" "row 1"
expect_eq "$(rows | sed -n '2,25p' | tr -d '\n')" "" "rows 2 to 25"
cmp -s "$WORK/saved1.ck1" "$WORK/original" || fail "the save file changed"
expect_modes_restored

# With standard output on the terminal, the report stands right under the typed line.
tm kill-server
make_save_file saved1.ck1 0
start
wait_for "$PROMPT"
tm send-keys -t t 1 Enter
wait_dead
expect_eq "$(status)" 100 "exit status"
expect_eq "$(row 2)" "Runtime error 100 at 0001:0010." "row 2"
