#!/usr/bin/env bash
# cmake --install into a temporary DESTDIR puts exactly both programs, both manual pages, the
# demo levels, the copyright and the changelog where GNUInstallDirs says, under each prefix,
# and the installed pages open with man.
# Usage: install.sh BUILD_DIR COMPONENT   (after the build)
set -u
build_dir=$1
component=$2
. "$(dirname "$0")/lib.sh"

require_built "$build_dir"

demo_levels=$(cd "$build_dir/levelmap/demo" && ls worldal*)
[[ -n $demo_levels ]] || fail "the build wrote no demo levels"

# prefix | where the programs go | where the data go (all below DESTDIR)
cases=(
  "/usr|usr/bin|usr/share"
  "/usr/local|usr/local/bin|usr/local/share"
  "/opt/levelmap-tools|opt/levelmap-tools/bin|opt/levelmap-tools/share"
)
for case in "${cases[@]}"; do
  IFS='|' read -r prefix bin share <<< "$case"
  man=$share/man/man1
  destdir=$work/root${prefix//\//_}
  if ! DESTDIR=$destdir cmake --install "$build_dir" --prefix "$prefix" --component "$component" \
        > "$work/install.log" 2>&1; then
    fail "prefix $prefix: cmake --install failed: $(cat "$work/install.log")"
    continue
  fi

  expected=$(printf '%s\n' "$bin/levelmap" "$bin/slotpatch" "$man/levelmap.1.gz" "$man/slotpatch.1.gz" \
    "$share/doc/levelmap-tools/copyright" "$share/doc/levelmap-tools/changelog.gz" \
    "$share/bash-completion/completions/levelmap" "$share/bash-completion/completions/slotpatch" \
    $(printf "$share/levelmap-tools/demo/%s " $demo_levels) | sort)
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
echo "cmake --install puts both programs, both pages and the demo levels in place under ${#cases[@]} prefixes"
