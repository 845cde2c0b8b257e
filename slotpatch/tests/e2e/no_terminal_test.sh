#!/usr/bin/env bash
# Without a controlling terminal the console falls back to standard input and output.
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
