#!/usr/bin/env bash
# A normal run: the closing text on rows 1 to 5, the cursor on row 6, exit status 0 only after
# the 10 s pause, and the save file patched at offsets 50 and 52.
# Timeout: 60 seconds
. "$(dirname "$0")/helpers.sh" "$@"

make_save_file saved1.ck1 92

start_slotpatch
wait_for "$PROMPT"
# Taken before the key goes, so that the pause cannot have begun before the clock starts.
entered=$(now)
keys 1 Enter
wait_for "Ciao......."
# Only the cursor is bound to the pause (the program's end moves it): it is read first, and the
# rows, which stay, may be read during the pause or after it.
expect_eq "cursor" 0,5 "$(cursor)"
expect_eq "row 1" 'So fertig , jetzt kann`s losgehen.' "$(row 1)"
expect_eq "row 2" "" "$(row 2)"
expect_eq "row 3" "Bitte vergessen Sie nicht den Betrag an die genannte Adresse zu" "$(row 3)"
expect_eq "row 4" "überweisen." "$(row 4)"  # tmux drops the trailing blank
expect_eq "row 5" "             Ciao......." "$(row 5)"
cmp -s "$work/saved1.ck1" <(patched_bytes 92) || fail "the save file is not patched"
wait_for_exit
at_least "$(elapsed_since "$entered")" 10 || fail "ended after $(elapsed_since "$entered") s"
expect_eq "exit status" 0 "$(exit_status)"
expect_eq "the closing text stays" "             Ciao......." "$(row 5)"
expect_modes_restored
