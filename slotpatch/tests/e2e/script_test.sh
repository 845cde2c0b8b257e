#!/usr/bin/env bash
# A slot on the command line, as a script runs it: no prompt, nothing cleared or written on the
# terminal, no pause, standard input left unread; the closing text on standard output as UTF-8
# lines, the message of a missing slot on standard error, and the exit status telling the end.
. "$(dirname "$0")/helpers.sh" "$@"

# run_script ARGUMENTS: slotpatch with those words in $work, a line waiting on its standard input;
# what it leaves of that line goes to rest.txt.
run_script() {
  start "$work" 80 25 "printf MARK; stty -g >modes.before
    printf 'left\n' | { \"\$program\" $1 >stdout.txt 2>stderr.txt; s=\$?; cat >rest.txt; exit \$s; }
    s=\$?; stty -g >modes.after; exit \$s"
  wait_for_exit
  expect_eq "$1: the terminal's first row" "MARK" "$(row 1)"
  expect_eq "$1: the rest of the terminal" "" "$(text | sed -n '2,25p' | tr -d '\n')"
  expect_eq "$1: standard input" "left" "$(cat "$work/rest.txt")"
  expect_modes_restored
}

# bytes FILE: the file's bytes, one per word, to compare in a message that shows them.
bytes() { od -An -tx1 -v "$1" | tr -s ' \n' '  '; }

make_save_file saved1.ck1 200
run_script 1
expect_eq "patched: exit status" 0 "$(exit_status)"
printf '%s\n' 'So fertig , jetzt kann`s losgehen.' '' \
  'Bitte vergessen Sie nicht den Betrag an die genannte Adresse zu' 'überweisen. ' \
  '             Ciao.......' >"$work/closing"
expect_eq "patched: standard output" "$(bytes "$work/closing")" "$(bytes "$work/stdout.txt")"
expect_eq "patched: standard error" "" "$(cat "$work/stderr.txt")"
cmp -s "$work/saved1.ck1" <(patched_bytes 200) || fail "saved1.ck1 is not patched: $(bytes "$work/saved1.ck1")"
[ ! -e "$work/saved1.ck1~" ] || fail "a backup was made without --backup"

run_script 7
expect_eq "no such slot: exit status" 1 "$(exit_status)"
expect_eq "no such slot: standard error" "slotpatch: Fehler !! Programmnummer nicht vorhanden." \
  "$(cat "$work/stderr.txt")"
expect_eq "no such slot: standard output" "" "$(cat "$work/stdout.txt")"
[ ! -e "$work/saved7.ck1" ] || fail "saved7.ck1 was made"

make_save_file saved2.ck1 10
cp "$work/saved2.ck1" "$work/original"
run_script 2
expect_eq "short file: exit status" 100 "$(exit_status)"
expect_eq "short file: standard output" "$(printf 'Runtime error 100 at 0001:0010.\r\n' | od -An -c | tr -s ' ')" \
  "$(od -An -c "$work/stdout.txt" | tr -s ' ')"
cmp -s "$work/saved2.ck1" "$work/original" || fail "saved2.ck1 changed"
