#!/usr/bin/env bash
# The manual pages render without a warning, through groff and through man, and show the
# programs' texts exactly as the programs write them (no typographic quotes or hyphens).
# Usage: man_pages.sh SOURCE_DIR
set -u
source_dir=$1
here=$(dirname "$0")
. "$(dirname "$0")/lib.sh"

# Each line of an .expect file must stand as a whole line in the rendered page, leading and
# trailing blanks aside; lines starting with # are comments.
check_lines() {  # page expect-file rendered-file
  local line
  while IFS= read -r line; do
    [[ -z $line || $line == \#* ]] && continue
    grep -qxF -- "$line" "$3" || fail "$1: the rendered page lacks the line: $line"
  done < "$2"
}

for page in levelmap slotpatch; do
  source=$source_dir/man/$page.1
  groff -man -Tutf8 -ww -z "$source" 2> "$work/groff.err"
  [[ -s $work/groff.err ]] && fail "$page.1: groff warns: $(cat "$work/groff.err")"

  if ! LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$source" > "$work/man.out" 2> "$work/man.err"; then
    fail "$page.1: man -l failed: $(cat "$work/man.err")"
  fi
  [[ -s $work/man.err ]] && fail "$page.1: man -l warns: $(cat "$work/man.err")"
  for section in NAME SYNOPSIS DESCRIPTION FILES "EXIT STATUS"; do
    grep -qx "$section" "$work/man.out" || fail "$page.1: no section $section in man's rendering"
  done
  grep -qE "^ +$page - " "$work/man.out" || fail "$page.1: the NAME line does not start with '$page - '"

  # Plain lines without the indentation, for comparing texts.
  # col decodes by the locale, and in the C locale it spoils every non-ASCII character.
  groff -man -Tutf8 "$source" | LC_ALL=C.UTF-8 col -bx > "$work/$page.raw"
  sed -e 's/^ *//' -e 's/ *$//' "$work/$page.raw" > "$work/$page.txt"
  check_lines "$page.1" "$here/$page.1.expect" "$work/$page.txt"
done

# The closing text's last row starts with 13 blanks more than the row above it.
indent() { grep -m1 -E "^ *$1" "$work/slotpatch.raw" | sed -E 's/[^ ].*//' | awk '{ print length($0) }'; }
ciao=$(indent 'Ciao\.{7}$')
above=$(indent 'überweisen\.')
if [[ -z $ciao || -z $above || $((ciao - above)) -ne 13 ]]; then
  fail "slotpatch.1: the closing text's 'Ciao' row is not indented by 13 blanks"
fi

# The error locations are the implementer's choice: take them from the program itself.
locations=$(awk '/^const char\* fileStepLocation/,/^}/' "$source_dir/slotpatch/slotpatch.cpp" |
            grep -A1 'case FileStep::' | grep -oE '"[0-9A-F]{4}:[0-9A-F]{4}"' | tr -d '"')
if [[ -z $locations ]]; then
  fail "no error locations found in slotpatch/slotpatch.cpp (fileStepLocation): adjust this test"
fi
for location in $locations; do
  grep -qE "^$location " "$work/slotpatch.txt" || fail "slotpatch.1: no entry for the error location $location"
done
documented=$(grep -oE '^[0-9A-F]{4}:[0-9A-F]{4} ' "$work/slotpatch.txt" | tr -d ' ')
for location in $documented; do
  grep -qx "$location" <<< "$locations" || fail "slotpatch.1: documents $location, which the program does not use"
done

if [[ $failures -gt 0 ]]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "both manual pages render cleanly and show the programs' texts"
