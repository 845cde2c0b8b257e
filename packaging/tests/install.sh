#!/usr/bin/env bash
# cmake --install into a temporary DESTDIR puts exactly both programs and both manual pages
# where GNUInstallDirs says, under each prefix, and the installed pages open with man.
# Usage: install.sh BUILD_DIR COMPONENT   (after the build)
set -u
build_dir=$1
component=$2
. "$(dirname "$0")/lib.sh"

require_built "$build_dir"

# prefix | where the programs go | where the pages go (all below DESTDIR)
cases=(
  "/usr|usr/bin|usr/share/man/man1"
  "/usr/local|usr/local/bin|usr/local/share/man/man1"
  "/opt/levelmap-tools|opt/levelmap-tools/bin|opt/levelmap-tools/share/man/man1"
)
for case in "${cases[@]}"; do
  IFS='|' read -r prefix bin man <<< "$case"
  destdir=$work/root${prefix//\//_}
  if ! DESTDIR=$destdir cmake --install "$build_dir" --prefix "$prefix" --component "$component" \
        > "$work/install.log" 2>&1; then
    fail "prefix $prefix: cmake --install failed: $(cat "$work/install.log")"
    continue
  fi

  expected=$(printf '%s\n' "$bin/levelmap" "$bin/slotpatch" "$man/levelmap.1.gz" "$man/slotpatch.1.gz" | sort)
  found=$(cd "$destdir" && find . -type f -o -type l | sed 's|^\./||' | sort)
  [[ $found == "$expected" ]] || fail "prefix $prefix: installed files differ:
$(diff <(echo "$expected") <(echo "$found"))"

  for program in levelmap slotpatch; do
    installed=$destdir/$bin/$program
    [[ -x $installed ]] || fail "prefix $prefix: $bin/$program is not executable"
    cmp -s "$installed" "$build_dir/$program/$program" ||
      fail "prefix $prefix: $bin/$program is not the program that was built"
    page=$destdir/$man/$program.1.gz
    [[ -f $page ]] || continue
    [[ $(stat -c %a "$page") == 644 ]] || fail "prefix $prefix: $man/$program.1.gz has mode $(stat -c %a "$page")"
    LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$page" 2> "$work/man.err" | grep -qE "^ +$program - " ||
      fail "prefix $prefix: the installed page $program.1.gz does not render: $(cat "$work/man.err")"
  done
done

if [[ $failures -gt 0 ]]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "cmake --install puts both programs and both pages in place under ${#cases[@]} prefixes"
