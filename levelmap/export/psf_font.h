// 8x16 console fonts in the PSF format (versions 1 and 2, plain or gzip-compressed), read at run
// time: only the 256 glyphs the PC's code page needs are kept, found through the font's own
// Unicode table.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr const char defaultFontPath[] = "/usr/share/consolefonts/default8x16.psf.gz";

constexpr int glyphHeight = 16;

struct PcFont {
  bool present[256];                    // the font has a glyph for this code page 437 code
  std::uint8_t rows[256][glyphHeight];  // top row first, leftmost pixel in bit 7
};

// Reads the font at path into font; false with a one-line reason in error when the file is
// missing or not an 8x16 PSF font.
bool loadPcFont(const char* path, PcFont& font, char* error, std::size_t errorSize);

// The same from the font file's bytes, already uncompressed.
bool parsePcFont(const std::uint8_t* bytes, std::size_t size, PcFont& font, const char** reason);

// Fills every glyph that font lacks from other; gives the number still missing.
int fillMissingGlyphs(PcFont& font, const PcFont& other);
