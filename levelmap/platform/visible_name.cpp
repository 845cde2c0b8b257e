// Control bytes in names as visible stand-ins.
#include "visible_name.h"

#include <cstring>

namespace {

// The bytes of the UTF-8 character of two to four bytes at text, or 0 when there is none there.
std::size_t utf8Length(const unsigned char* text) {
  const unsigned char lead = text[0];
  if (lead < 0xC2 || lead > 0xF4) return 0;
  const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
  for (std::size_t i = 1; i < length; ++i)
    if ((text[i] & 0xC0) != 0x80) return 0;
  return length;
}

}  // namespace

const char* visibleName(const char* name, char* out, std::size_t size) {
  if (size == 0) return "";
  const auto* text = reinterpret_cast<const unsigned char*>(name);
  std::size_t used = 0;
  while (*text != 0) {
    char piece[4];
    std::size_t length = 0;
    std::size_t taken = 1;
    const unsigned char byte = *text;
    // A C1 control written in UTF-8 is read as the code it stands for.
    const bool encodedC1 = byte == 0xC2 && text[1] >= 0x80 && text[1] <= 0x9F;
    const unsigned char code = encodedC1 ? text[1] : byte;
    if (code < 0x20 || code == 0x7F) {
      piece[length++] = '^';
      piece[length++] = static_cast<char>(code ^ 0x40);
    } else if (code >= 0x80 && code <= 0x9F) {
      piece[length++] = 'M';
      piece[length++] = '-';
      piece[length++] = '^';
      piece[length++] = static_cast<char>((code - 0x80) ^ 0x40);
      taken = encodedC1 ? 2 : 1;
    } else {
      const std::size_t character = utf8Length(text);
      taken = character != 0 ? character : 1;
      length = taken;
      std::memcpy(piece, text, length);
    }
    if (used + length >= size) break;
    std::memcpy(out + used, piece, length);
    used += length;
    text += taken;
  }
  out[used] = '\0';
  return out;
}
