#!/usr/bin/env bash
# The package as users get it, from the build with the distribution's flags: lintian finds no
# error or warning in it, packed with dpkg-shlibdeps and without; both ways it depends on libc6
# and ncursesw; its programs are hardened and carry no .comment section; its changelog and
# copyright are those of the source tree.
# Usage: lintian.sh PACKAGE_BUILD_DIR SOURCE_DIR VERSION   (after the build)
set -u
build_dir=$1
source_dir=$2
version=$3
. "$(dirname "$0")/lib.sh"

require_built "$build_dir"

# Lintian's informational tags that still mean a fault here.
bad_info_tags='hardening-no-(fortify-functions|bindnow|relro|pie)|binary-has-unneeded-section'
architecture=$(dpkg --print-architecture)
debs=()

# way of packing | cpack options
ways=(
  "with dpkg-shlibdeps|"
  "without dpkg-shlibdeps|-D CPACK_DEBIAN_PACKAGE_SHLIBDEPS=OFF"
)
for entry in "${ways[@]}"; do
  IFS='|' read -r way options <<< "$entry"
  out=$work/${way// /_}
  if ! (cd "$build_dir" && cpack -G DEB -B "$out" $options) > "$work/cpack.log" 2>&1; then
    fail "$way: cpack failed: $(cat "$work/cpack.log")"
    continue
  fi
  deb=$out/levelmap-tools_${version}_$architecture.deb
  if [[ ! -f $deb ]]; then
    fail "$way: no $(basename "$deb"); cpack made: $(ls "$out")"
    continue
  fi
  depends=$(dpkg-deb -f "$deb" Depends)
  for library in libc6 libncursesw6 libtinfo6; do
    [[ ", $depends," =~ ", $library (>= "[0-9.]+"),"|", $library," ]] ||
      fail "$way: Depends has no $library: $depends"
  done
  debs+=("$deb")
done

# One run over both packages: lintian takes long to start.
if [[ ${#debs[@]} -gt 0 ]]; then
  lintian --display-info "${debs[@]}" > "$work/lintian.out" 2>&1
  tags=$(grep -E "^(E|W): |^I: [^ ]+: ($bad_info_tags)" "$work/lintian.out")
  [[ -z $tags ]] || fail "lintian reports on ${debs[*]}:
$tags"
fi

deb=$work/with_dpkg-shlibdeps/levelmap-tools_${version}_$architecture.deb
if [[ -f $deb ]]; then
  dpkg-deb -x "$deb" "$work/root"
  # what | readelf option | what its output must hold (extended regular expression)
  checks=(
    "position-independent|-h|Type: +DYN"
    "read-only relocations|-l|GNU_RELRO"
    "bound at start (bindnow)|-d|BIND_NOW"
    "fortified functions|--dyn-syms|__[a-z]+_chk"
    "stack protector|--dyn-syms|__stack_chk_fail"
  )
  for program in levelmap slotpatch; do
    binary=$work/root/usr/bin/$program
    for check in "${checks[@]}"; do
      IFS='|' read -r what option pattern <<< "$check"
      readelf -W "$option" "$binary" | grep -qE "$pattern" || fail "$program: not $what ($pattern in readelf $option)"
    done
    readelf -WS "$binary" | grep -qF ' .comment ' && fail "$program: still has a .comment section"
  done

  doc=$work/root/usr/share/doc/levelmap-tools
  zcat "$doc/changelog.gz" > "$work/changelog"
  cmp -s "$work/changelog" "$source_dir/packaging/changelog" || fail "changelog.gz is not packaging/changelog"
  newest=$(dpkg-parsechangelog -l "$work/changelog" -S Version 2>&1)
  [[ $newest == "$version" ]] || fail "the changelog's newest entry is $newest, the package is $version"
  grep -qF "$(head -n 3 "$source_dir/LICENSE" | tail -n 1)" "$doc/copyright" &&
    grep -qF "$(tail -n 1 "$source_dir/LICENSE")" "$doc/copyright" ||
    fail "the copyright file does not hold LICENSE"
fi

if [[ $failures -gt 0 ]]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "lintian accepts the package both ways; Depends: $(dpkg-deb -f "$deb" Depends)"
