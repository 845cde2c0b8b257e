#!/usr/bin/env bash
# A normal run: the closing text on rows 1 to 5, the cursor on row 6, exit status 0 only after
# the 10 s pause, and the save file patched at offsets 50 and 52.
source "$(dirname "$0")/lib.sh" "$@"

make_save_file saved1.ck1 92

start
wait_for "$PROMPT"
# Taken before the key goes, so that the pause cannot have begun before the clock starts.
entered=$(now)
tm send-keys -t t 1 Enter
wait_for "Ciao......."
expect_eq "$(row 1)" 'So fertig , jetzt kann`s losgehen.' "row 1"
expect_eq "$(row 2)" "" "row 2"
expect_eq "$(row 3)" "Bitte vergessen Sie nicht den Betrag an die genannte Adresse zu" "row 3"
expect_eq "$(row 4)" "überweisen." "row 4"  # tmux drops the trailing blank
expect_eq "$(row 5)" "             Ciao......." "row 5"
expect_eq "$(cursor)" 0,5 "cursor"
cmp -s "$WORK/saved1.ck1" <(patched_bytes 92) || fail "the save file is not patched"
wait_dead
at_least "$(elapsed_since "$entered")" 10 || fail "ended after $(elapsed_since "$entered") s"
expect_eq "$(status)" 0 "exit status"
expect_eq "$(row 5)" "             Ciao......." "the closing text stays"
expect_modes_restored
