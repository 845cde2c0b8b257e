// Code page 437 as Unicode glyphs, an ASCII stand-in for each code, and the way back for typed
// keys.
#include "cp437.h"

namespace {

// Code 0x00 is kept as a blank and 0xFF as the no-break space the code page has there.
constexpr char32_t unicodeOf[] =
    U" ☺☻♥♦♣♠•◘○◙♂♀♪♫☼"
    U"►◄↕‼¶§▬↨↑↓→←∟↔▲▼"
    U" !\"#$%&'()*+,-./"
    U"0123456789:;<=>?"
    U"@ABCDEFGHIJKLMNO"
    U"PQRSTUVWXYZ[\\]^_"
    U"`abcdefghijklmno"
    U"pqrstuvwxyz{|}~⌂"
    U"ÇüéâäàåçêëèïîìÄÅ"
    U"ÉæÆôöòûùÿÖÜ¢£¥₧ƒ"
    U"áíóúñÑªº¿⌐¬½¼¡«»"
    U"░▒▓│┤╡╢╖╕╣║╗╝╜╛┐"
    U"└┴┬├─┼╞╟╚╔╩╦╠═╬╧"
    U"╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"
    U"αßΓπΣσµτΦΘΩδ∞φε∩"
    U"≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0";
static_assert(sizeof unicodeOf / sizeof unicodeOf[0] == 257, "one glyph per code");

// Looks rather than meanings: shades and blocks are '#', box lines '-', '|' or '+'.
constexpr char asciiOf[] =
    " oo****.#o#mfdd*"
    "><|!PS_|^v><L-^v"
    " !\"#$%&'()*+,-./"
    "0123456789:;<=>?"
    "@ABCDEFGHIJKLMNO"
    "PQRSTUVWXYZ[\\]^_"
    "`abcdefghijklmno"
    "pqrstuvwxyz{|}~^"
    "CueaaaaceeeiiiAA"
    "EaAooouuyOUcLYPf"
    "aiounNao?--%%!<>"
    "###|++++++|+++++"
    "++++-++++++++-++"
    "+++++++++++#####"
    "aBGpSsutFTOd8fen"
    "=+><||/~o..vn2# ";
static_assert(sizeof asciiOf == 257, "one stand-in per code");

}  // namespace

char32_t cp437Glyph(std::uint8_t code) {
  return code == 0xFF ? U' ' : unicodeOf[code];
}

char cp437AsciiGlyph(std::uint8_t code) {
  return asciiOf[code];
}

int cp437FromUnicode(char32_t character) {
  if (character < 0x80) return static_cast<int>(character);
  for (int code = 1; code < 256; ++code)
    if (unicodeOf[code] == character) return code;
  return -1;
}
