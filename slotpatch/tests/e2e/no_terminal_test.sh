#!/usr/bin/env bash
# Without a controlling terminal the console falls back to standard input and output.
# Timeout: 60 seconds
. "$(dirname "$0")/helpers.sh" "$@"

cd "$work"
make_save_file saved1.ck1 92
set +e
printf '1\r\n' | setsid -w env LC_ALL=C.UTF-8 "$program" >stdout.txt
s=$?
set -e
expect_eq "exit status" 0 "$s"
cmp -s saved1.ck1 <(patched_bytes 92) || fail "the save file is not patched"
expected=$(printf '%s1\r\nSo fertig , jetzt kann`s losgehen.\r\n\r\nBitte vergessen Sie nicht den Betrag an die genannte Adresse zu\r\n\xc3\xbcberweisen. \r\n             Ciao.......\r\n' "$PROMPT" | od -An -c)
expect_eq "standard output" "$expected" "$(od -An -c stdout.txt)"

set +e
printf 'nine\n' | setsid -w env LC_ALL=C.UTF-8 "$program" >stdout.txt
s=$?
set -e
expect_eq "exit status of the not present end" 0 "$s"
expect_eq "standard output" "$(printf '%snine\r\nFehler !! Programmnummer nicht vorhanden.\r\n' "$PROMPT")" "$(cat stdout.txt)"

# Where the input ends without a terminal: a last line counts without a line end, but an input
# that ends before its first byte opens no save file. Only saved1.ck1 exists, too short to be
# patched: error 100 shows that it was found.
# name | standard input | exit status | standard error
cases=(
  "a last line without a line end|<one.txt|100|"
  "a line ended by Enter|<one-line.txt|100|"
  "an input that ends at once|</dev/null|1|slotpatch: the input ended before a slot number was given"
)
printf 1 >one.txt
printf '1\n' >one-line.txt
make_save_file saved1.ck1 10
cp saved1.ck1 original
for entry in "${cases[@]}"; do
  IFS='|' read -r name input want_status want_err <<<"$entry"
  set +e
  eval "setsid -w env LC_ALL=C.UTF-8 \"\$program\" $input >stdout.txt 2>stderr.txt"
  s=$?
  set -e
  expect_eq "$name: exit status" "$want_status" "$s"
  expect_eq "$name: standard error" "$want_err" "$(cat stderr.txt)"
  cmp -s saved1.ck1 original || fail "$name: the save file changed"
done
