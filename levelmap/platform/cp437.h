// Code page 437, the PC's character set, and the Unicode characters that stand for it.
#pragma once

#include <cstdint>

// The glyph a PC text screen shows for a character code; 0x00 and 0xFF show as blanks.
char32_t cp437Glyph(std::uint8_t code);

// The codes that show no foreground at all: a cell with one shows only its background.
constexpr bool isBlankCode(std::uint8_t code) {
  return code == 0x00 || code == 0x20 || code == 0xFF;
}

// A stand-in from printable ASCII for terminals whose locale cannot show the glyphs.
char cp437AsciiGlyph(std::uint8_t code);

// The code of a typed character: ASCII as itself, anything else as the code page has it,
// or -1 where it has none.
int cp437FromUnicode(char32_t character);
