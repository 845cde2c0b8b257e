#!/usr/bin/env bash
# cpack makes the Debian package: its control fields (name, version, architecture, libc and the
# ncurses runtime among the dependencies) and its contents (both programs, both pages, the
# pages as in the source tree, the demo levels, the copyright and changelog, with Debian's
# owners and modes).
# Usage: deb.sh BUILD_DIR SOURCE_DIR VERSION   (after the build)
set -u
build_dir=$1
source_dir=$2
version=$3
. "$(dirname "$0")/lib.sh"

require_built "$build_dir"

# A sanitizer build refuses to be packed for users; the test packs it all the same.
if ! (cd "$build_dir" && cpack -G DEB -B "$work/out" -D CPACK_TOOLS_ALLOW_SANITIZED=ON) > "$work/cpack.log" 2>&1; then
  echo "FAIL: cpack failed:"
  cat "$work/cpack.log"
  exit 1
fi
architecture=$(dpkg --print-architecture)
deb=$work/out/levelmap-tools_${version}_$architecture.deb
if [[ ! -f $deb ]]; then
  echo "FAIL: no $(basename "$deb"); cpack made: $(ls "$work/out")"
  exit 1
fi

# field | the value it must have, as an extended regular expression
fields=(
  "Package|levelmap-tools"
  "Version|${version//./\\.}"
  "Architecture|$architecture"
  "Section|utils"
  "Priority|optional"
  "Maintainer|.+ <[^>]+@[^>]+>"
  "Description|level map viewer and save slot patcher.*"
  "Depends|(.+, )?libc6( \([^)]*\))?(, .+)?"
  "Depends|(.+, )?libncursesw6( \([^)]*\))?(, .+)?"
  "Depends|(.+, )?libtinfo6( \([^)]*\))?(, .+)?"
)
for entry in "${fields[@]}"; do
  IFS='|' read -r field pattern <<< "$entry"
  value=$(dpkg-deb -f "$deb" "$field")
  [[ $value =~ ^($pattern)$ ]] || fail "control field $field is '$value', wanted /$pattern/"
done
dpkg-deb -f "$deb" Description | grep -q '^ .*slotpatch sets two bytes of a save file' ||
  fail "the long description is missing: $(dpkg-deb -f "$deb" Description)"

# The files, with their modes and owners, as dpkg-deb -c lists them.
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $1, $2, $6 }' | sort > "$work/files"
demo_levels=$(cd "$build_dir/levelmap/demo" && ls worldal*)
[[ -n $demo_levels ]] || fail "the build wrote no demo levels"
{
  cat <<LIST
-rw-r--r-- root/root ./usr/share/man/man1/levelmap.1.gz
-rw-r--r-- root/root ./usr/share/man/man1/slotpatch.1.gz
-rw-r--r-- root/root ./usr/share/doc/levelmap-tools/copyright
-rw-r--r-- root/root ./usr/share/doc/levelmap-tools/changelog.gz
-rw-r--r-- root/root ./usr/share/bash-completion/completions/levelmap
-rw-r--r-- root/root ./usr/share/bash-completion/completions/slotpatch
-rwxr-xr-x root/root ./usr/bin/levelmap
-rwxr-xr-x root/root ./usr/bin/slotpatch
LIST
  for level in $demo_levels; do echo "-rw-r--r-- root/root ./usr/share/levelmap-tools/demo/$level"; done
} | sort > "$work/expected"
cmp -s "$work/expected" "$work/files" || fail "the package's files differ from those wanted:
$(diff "$work/expected" "$work/files")"
dpkg-deb -c "$deb" | awk '$1 ~ /^d/ && $1 != "drwxr-xr-x" { print }' | grep . &&
  fail "folders in the package not drwxr-xr-x (above)"

# What is inside: the pages of the source tree, and stripped programs.
dpkg-deb -x "$deb" "$work/root"
for program in levelmap slotpatch; do
  zcat "$work/root/usr/share/man/man1/$program.1.gz" | cmp -s - "$source_dir/man/$program.1" ||
    fail "the package's $program.1.gz is not man/$program.1"
  binary=$work/root/usr/bin/$program
  [[ $(head -c 4 "$binary" | od -An -c | tr -d ' ') == '177ELF' ]] || fail "usr/bin/$program is not an ELF program"
  readelf -S "$binary" | grep -q '\.debug_info' && fail "usr/bin/$program is not stripped"
done
for level in $demo_levels; do
  cmp -s "$work/root/usr/share/levelmap-tools/demo/$level" "$build_dir/levelmap/demo/$level" ||
    fail "the package's demo level $level is not the one the build wrote"
done
# The stripped viewer still starts: without a terminal it says so and ends with status 1.
"$work/root/usr/bin/levelmap" < /dev/null > "$work/levelmap.out" 2> "$work/levelmap.err"
status=$?
[[ $status -eq 1 ]] && grep -q terminal "$work/levelmap.err" ||
  fail "the packaged levelmap without a terminal: status $status, stderr: $(cat "$work/levelmap.err")"

if [[ $failures -gt 0 ]]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "$(basename "$deb") holds both programs, both pages and the demo levels; Depends: $(dpkg-deb -f "$deb" Depends)"
