#!/usr/bin/env bash
# --backup keeps the save file as it was, tail and mode, as NAME~ beside it, over an older backup,
# at the prompt and in a script; a backup that cannot be made stops the run before the save file
# is touched, with its reason.
. "$(dirname "$0")/helpers.sh" "$@"

bytes() { od -An -tx1 -v "$1" | tr -s ' \n' '  '; }

# expect_backup: saved1.ck1~ holds original's bytes with its mode, and nothing else was left.
expect_backup() {
  expect_eq "$1: the backup's bytes" "$(bytes "$work/original")" "$(bytes "$work/saved1.ck1~")"
  expect_eq "$1: the backup's mode" 604 "$(stat -c %a "$work/saved1.ck1~")"
  expect_eq "$1: the files" "original saved1.ck1 saved1.ck1~" \
    "$(cd "$work" && ls saved* original | tr '\n' ' ' | sed 's/ $//')"
}

fresh_save_file() {
  make_save_file saved1.ck1 300
  chmod 604 "$work/saved1.ck1"
  cp -p "$work/saved1.ck1" "$work/original"
  printf 'an older backup' >"$work/saved1.ck1~"
  chmod 600 "$work/saved1.ck1~"
}

fresh_save_file
start_slotpatch '--backup 1 >stdout.txt 2>stderr.txt'
wait_for_exit
expect_eq "script: exit status" 0 "$(exit_status)"
expect_eq "script: standard error" "" "$(cat "$work/stderr.txt")"
cmp -s "$work/saved1.ck1" <(patched_bytes 300) || fail "script: saved1.ck1 is not patched"
expect_backup script

# At the prompt the backup is there by the time the closing text shows.
fresh_save_file
start_slotpatch --backup
wait_for "$PROMPT"
keys 1 Enter
wait_for "Ciao......."
cmp -s "$work/saved1.ck1" <(patched_bytes 300) || fail "prompt: saved1.ck1 is not patched"
expect_backup prompt

# A folder where the backup would go.
make_save_file saved1.ck1 300
cp "$work/saved1.ck1" "$work/original"
rm "$work/saved1.ck1~"
mkdir "$work/saved1.ck1~"
start_slotpatch '--backup 1 >stdout.txt 2>stderr.txt'
wait_for_exit
expect_eq "failed backup: exit status" 3 "$(exit_status)"
expect_eq "failed backup: standard error" \
  "slotpatch: cannot keep the save file as 'saved1.ck1~': Is a directory" "$(cat "$work/stderr.txt")"
expect_eq "failed backup: standard output" "" "$(cat "$work/stdout.txt")"
cmp -s "$work/saved1.ck1" "$work/original" || fail "failed backup: saved1.ck1 changed"
expect_eq "failed backup: the folder" "" "$(ls -A "$work/saved1.ck1~")"
expect_eq "failed backup: temporary files left" "" "$(cd "$work" && ls -d saved1.ck1~?* 2>/dev/null || true)"
