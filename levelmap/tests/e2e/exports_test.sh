#!/usr/bin/env bash
# Every demo level exported to every format: whole maps of the right size, the colour text
# the same characters as the plain text, and a single export the same as the one of --export-all.
# Timeout: 100 seconds
. "$(dirname "$0")/helpers.sh" "$@"

export LC_ALL=C.UTF-8
cd "$work"
levels=$(cd "$demo" && ls worldal* | sort)
for format in png txt ans; do
  "$program" -d "$demo" --export-all="$format" --format="$format" >"$work/list" ||
    fail "--export-all --format=$format failed"
  expect_eq "$format: the files written" "$(sed "s|\$|.$format|; s|^|$format/|" <<<"$levels")" \
    "$(sort "$work/list")"
done

# Each PNG: the signature, 1152 x 1440 indexed colour with 16 palette entries, and image data
# that inflates to 1440 rows of a filter byte and 576 bytes of 4-bit pixels.
check_png() {
  "$python" - "$1" <<'PY'
import struct, sys, zlib
data = open(sys.argv[1], "rb").read()
assert data[:8] == b"\x89PNG\r\n\x1a\n", "no PNG signature"
at, chunks = 8, {}
while at < len(data):
    length, kind = struct.unpack(">I4s", data[at:at + 8])
    chunks[kind] = chunks.get(kind, b"") + data[at + 8:at + 8 + length]
    at += 12 + length
width, height, depth, colour = struct.unpack(">IIBB", chunks[b"IHDR"][:10])
assert (width, height, depth, colour) == (1152, 1440, 4, 3), (width, height, depth, colour)
assert len(chunks[b"PLTE"]) == 48, "not 16 palette entries"
assert len(zlib.decompress(chunks[b"IDAT"])) == 1440 * (1 + 576), "image data of the wrong size"
assert b"IEND" in chunks
PY
}

for level in $levels; do
  check_png "png/$level.png" || fail "png/$level.png is not the picture of a map"
  expect_eq "$level.txt: lines" "90" "$(wc -l <"txt/$level.txt")"
  long=$(grep -cvxE '.{128}' "txt/$level.txt" || true)
  expect_eq "$level.txt: lines that are not 128 characters" "0" "$long"
  expect_eq "$level.ans: the text without its colours" "$(cat "txt/$level.txt")" \
    "$(sed 's/\x1b\[[0-9;]*m//g' "ans/$level.ans")"
  expect_eq "$level.ans: a reset ends every line" "90" "$(grep -c $'\x1b\\[0m$' "ans/$level.ans")"
done

episode_level() { sed -E 's/^worldal(.)\.vt(.)$/\2\1/' <<<"$1"; }
for level in $levels; do
  "$program" -d "$demo" -l "$(episode_level "$level")" -o "single.png"
  cmp -s single.png "png/$level.png" || fail "-o of $level differs from --export-all's"
done
# Another font: its own glyphs where it has them, the default font's for the rest. A font of one
# blank glyph for ▒ changes the picture of a level walled in ▒; one for a character the level
# lacks leaves it as the default font draws it.
one_glyph_font() {
  "$python" - "$1" "$2" <<'PY'
import struct, sys
character = sys.argv[2].encode()
open(sys.argv[1], "wb").write(b"\x72\xb5\x4a\x86" + struct.pack("<7I", 0, 32, 1, 1, 16, 16, 8)
                               + bytes(16) + character + b"\xff")
PY
}
one_glyph_font shade.psf ▒
one_glyph_font delta.psf δ
grep -q ▒ txt/worldal1.vt1.txt || fail "worldal1.vt1 has no ▒ to draw"
grep -q δ txt/worldal1.vt1.txt && fail "worldal1.vt1 has a δ"
"$program" -d "$demo" --font=shade.psf -o shade.png
"$program" -d "$demo" --font=delta.psf -o delta.png
cmp -s shade.png png/worldal1.vt1.png && fail "the font's own blank ▒ was not used"
cmp -s delta.png png/worldal1.vt1.png || fail "the glyphs the font lacks are not the default font's"
echo "every demo level exports to png, txt and ans"
# A short level file exports with its missing cells filled, and the export says how much it held.
mkdir short
head -c 2000 "$demo/worldal1.vt1" > short/worldal1.vt1
"$program" -d short -o short.txt 2>short.err || fail "a short level does not export"
expect_eq "a short level is told" "levelmap: worldal1.vt1 in short holds 2000 of 23040 bytes" "$(cat short.err)"
"$program" -d short --export-all=short-all --format=txt >/dev/null 2>short.err || fail "--export-all of a short level"
expect_eq "a short level is told by --export-all" "levelmap: worldal1.vt1 in short holds 2000 of 23040 bytes" "$(cat short.err)"
