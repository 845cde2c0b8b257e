// PSF fonts: a header, the glyph bitmaps, and a table of the Unicode values each glyph draws.
#include "psf_font.h"

#include <zlib.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "cp437.h"

namespace {

// Console fonts hold 256 or 512 glyphs with their table; a font file far larger is not one.
constexpr std::size_t maxFontBytes = 1 << 20;
std::uint8_t fontBytes[maxFontBytes + 1];

constexpr std::uint8_t psf1Magic[] = {0x36, 0x04};
constexpr std::uint8_t psf2Magic[] = {0x72, 0xB5, 0x4A, 0x86};

std::uint32_t littleEndian32(const std::uint8_t* bytes) {
  return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
         static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

// Unicode values that fonts give some code page glyphs instead of the ones cp437Glyph has.
char32_t alternativeOf(std::uint8_t code) {
  switch (code) {
    case 0xE1: return U'\u03B2';  // Greek beta for the sharp s
    case 0xE6: return U'\u03BC';  // Greek mu for the micro sign
    case 0xEA: return U'\u2126';  // the ohm sign for omega
    case 0xED: return U'\u03D5';  // the phi symbol for the letter
    case 0xEE: return U'\u2208';  // element-of for epsilon
    case 0xF9: return U'\u2022';  // the bullet for the bullet operator
    default: return 0;
  }
}

struct Mapping {
  char32_t wanted[256];
  char32_t alternative[256];
  int glyphOf[256];  // -1: not found yet
  bool exact[256];   // found by the first choice, which an alternative must not replace
};

void note(Mapping& mapping, char32_t character, int glyph) {
  for (int code = 0; code < 256; ++code) {
    if (mapping.exact[code]) continue;
    if (mapping.wanted[code] == character) {
      mapping.glyphOf[code] = glyph;
      mapping.exact[code] = true;
    } else if (mapping.alternative[code] == character && mapping.glyphOf[code] < 0) {
      mapping.glyphOf[code] = glyph;
    }
  }
}

// One UTF-8 character of a PSF2 table; 0 for a malformed one, whose bytes are stepped over.
char32_t decodeUtf8(const std::uint8_t*& at, const std::uint8_t* end) {
  const std::uint8_t first = *at++;
  int more = first >= 0xF0 ? 3 : first >= 0xE0 ? 2 : first >= 0xC0 ? 1 : 0;
  char32_t value = more == 3   ? first & 0x07u
                   : more == 2 ? first & 0x0Fu
                   : more == 1 ? first & 0x1Fu
                               : first;
  if (first >= 0x80 && more == 0) return 0;
  for (; more > 0; --more) {
    if (at == end || (*at & 0xC0) != 0x80) return 0;
    value = value << 6 | (*at++ & 0x3Fu);
  }
  return value;
}

}  // namespace

bool parsePcFont(const std::uint8_t* bytes, std::size_t size, PcFont& font, const char** reason) {
  std::size_t glyphCount = 0;
  std::size_t glyphBytes = 0;
  std::size_t glyphsStart = 0;
  bool hasTable = false;
  bool version2 = false;
  if (size >= 4 && std::memcmp(bytes, psf1Magic, 2) == 0) {
    const std::uint8_t mode = bytes[2];
    glyphCount = mode & 0x01 ? 512 : 256;
    hasTable = (mode & 0x06) != 0;
    glyphBytes = bytes[3];
    glyphsStart = 4;
    if (glyphBytes != glyphHeight) {
      *reason = "not an 8x16 font";
      return false;
    }
  } else if (size >= 32 && std::memcmp(bytes, psf2Magic, 4) == 0) {
    version2 = true;
    glyphsStart = littleEndian32(bytes + 8);
    hasTable = (littleEndian32(bytes + 12) & 1) != 0;
    glyphCount = littleEndian32(bytes + 16);
    glyphBytes = littleEndian32(bytes + 20);
    const std::uint32_t height = littleEndian32(bytes + 24);
    const std::uint32_t width = littleEndian32(bytes + 28);
    if (width != 8 || height != glyphHeight || glyphBytes != glyphHeight) {
      *reason = "not an 8x16 font";
      return false;
    }
    if (glyphsStart < 32 || glyphsStart > size) {
      *reason = "a damaged PSF header";
      return false;
    }
  } else {
    *reason = "not a PSF font";
    return false;
  }
  if (glyphCount == 0 || glyphCount > (size - glyphsStart) / glyphBytes) {
    *reason = "fewer glyphs than its header says";
    return false;
  }

  Mapping mapping;
  for (int code = 0; code < 256; ++code) {
    mapping.wanted[code] = cp437Glyph(static_cast<std::uint8_t>(code));
    mapping.alternative[code] = alternativeOf(static_cast<std::uint8_t>(code));
    mapping.glyphOf[code] = -1;
    mapping.exact[code] = false;
  }
  const std::uint8_t* at = bytes + glyphsStart + glyphCount * glyphBytes;
  const std::uint8_t* end = bytes + size;
  if (!hasTable) {
    // Without a table the glyphs stand in code page order, as in the PC's own fonts.
    for (int code = 0; code < 256 && static_cast<std::size_t>(code) < glyphCount; ++code)
      mapping.glyphOf[code] = code;
  }
  for (std::size_t glyph = 0; hasTable && glyph < glyphCount && at < end; ++glyph) {
    // Each entry: single characters, then sequences (after a start mark) that draw several
    // characters in one glyph and are of no use here, then the end mark.
    bool inSequence = false;
    if (version2) {
      while (at < end && *at != 0xFF) {
        if (*at == 0xFE) {
          inSequence = true;
          ++at;
          continue;
        }
        const char32_t character = decodeUtf8(at, end);
        if (!inSequence && character != 0) note(mapping, character, static_cast<int>(glyph));
      }
      if (at < end) ++at;
    } else {
      while (end - at >= 2) {
        const unsigned value = static_cast<unsigned>(at[0] | at[1] << 8);
        at += 2;
        if (value == 0xFFFF) break;
        if (value == 0xFFFE)
          inSequence = true;
        else if (!inSequence)
          note(mapping, value, static_cast<int>(glyph));
      }
    }
  }
  for (int code = 0; code < 256; ++code) {
    font.present[code] = mapping.glyphOf[code] >= 0;
    if (font.present[code])
      std::memcpy(
          font.rows[code],
          bytes + glyphsStart + static_cast<std::size_t>(mapping.glyphOf[code]) * glyphBytes,
          glyphHeight);
    else
      std::memset(font.rows[code], 0, glyphHeight);
  }
  return true;
}

bool loadPcFont(const char* path, PcFont& font, char* error, std::size_t errorSize) {
  // gzread passes a file that is not compressed through unchanged.
  gzFile file = gzopen(path, "rb");
  if (file == nullptr) {
    std::snprintf(error, errorSize, "cannot open the font %s: %s", path, std::strerror(errno));
    return false;
  }
  std::size_t size = 0;
  int got = 0;
  while (size <= maxFontBytes &&
         (got = gzread(file, fontBytes + size, static_cast<unsigned>(maxFontBytes + 1 - size))) > 0)
    size += static_cast<std::size_t>(got);
  int code = Z_OK;
  const char* message = got < 0 ? gzerror(file, &code) : nullptr;
  char detail[128];
  if (message != nullptr) std::snprintf(detail, sizeof detail, "%s", message);
  gzclose(file);
  if (got < 0) {
    std::snprintf(error, errorSize, "cannot read the font %s: %s", path, detail);
    return false;
  }
  const char* reason = "too large for a console font";
  if (size > maxFontBytes || !parsePcFont(fontBytes, size, font, &reason)) {
    std::snprintf(error, errorSize, "%s is not an 8x16 PSF font: %s", path, reason);
    return false;
  }
  return true;
}

int fillMissingGlyphs(PcFont& font, const PcFont& other) {
  int missing = 0;
  for (int code = 0; code < 256; ++code) {
    if (font.present[code]) continue;
    if (other.present[code]) {
      std::memcpy(font.rows[code], other.rows[code], glyphHeight);
      font.present[code] = true;
    } else {
      ++missing;
    }
  }
  return missing;
}
