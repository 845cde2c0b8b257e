// The writers of the whole map: every cell through cellGlyph, as the map window draws it.
#include "map_writers.h"

#include <png.h>

#include <csetjmp>
#include <cstring>

#include "cp437.h"

namespace {

bool putUtf8(char32_t character, std::FILE* out) {
  char bytes[4];
  int length = 0;
  const auto value = static_cast<std::uint32_t>(character);
  if (value < 0x80) {
    bytes[length++] = static_cast<char>(value);
  } else if (value < 0x800) {
    bytes[length++] = static_cast<char>(0xC0 | value >> 6);
    bytes[length++] = static_cast<char>(0x80 | (value & 0x3F));
  } else {
    bytes[length++] = static_cast<char>(0xE0 | value >> 12);
    bytes[length++] = static_cast<char>(0x80 | (value >> 6 & 0x3F));
    bytes[length++] = static_cast<char>(0x80 | (value & 0x3F));
  }
  return std::fwrite(bytes, 1, static_cast<std::size_t>(length), out) ==
         static_cast<std::size_t>(length);
}

bool writeLines(const LevelMap& map, bool colour, std::FILE* out) {
  for (const auto& row : map) {
    int foreground = -1;
    int background = -1;
    for (const MapCell cell : row) {
      const ScreenCell shown = cellGlyph(cell);
      const std::uint8_t code = cellCode(shown);
      if (colour) {
        // A blank shows no foreground: its colour would only be changed back again.
        const int wantedForeground = foregroundOf(cellAttribute(shown));
        const int wantedBackground = backgroundOf(cellAttribute(shown));
        if (wantedBackground != background) {
          const Rgb rgb = vgaColours[wantedBackground];
          std::fprintf(out, "\x1b[48;2;%d;%d;%dm", rgb.red, rgb.green, rgb.blue);
          background = wantedBackground;
        }
        if (wantedForeground != foreground && !isBlankCode(code)) {
          const Rgb rgb = vgaColours[wantedForeground];
          std::fprintf(out, "\x1b[38;2;%d;%d;%dm", rgb.red, rgb.green, rgb.blue);
          foreground = wantedForeground;
        }
      }
      if (!putUtf8(cp437Glyph(code), out)) return false;
    }
    if (colour) std::fputs("\x1b[0m", out);
    if (std::fputc('\n', out) == EOF) return false;
  }
  return std::fflush(out) == 0 && !std::ferror(out);
}

void pngError(png_structp png, png_const_charp) {
  std::longjmp(png_jmpbuf(png), 1);
}

void pngWarning(png_structp, png_const_charp) {}

// A picture in the 16 VGA colours, four bits a pixel, of that size.
void startPicture(png_structp png, png_infop info, int width, int height) {
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 4,
               PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_color palette[16];
  for (int i = 0; i < 16; ++i)
    palette[i] = {vgaColours[i].red, vgaColours[i].green, vgaColours[i].blue};
  png_set_PLTE(png, info, palette, 16);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  // A map's rows repeat long runs of the same cells: from level 7 on, zlib's longer search finds
  // them, which halves the file at no cost in time (level 9 would take four times as long).
  png_set_compression_level(png, 7);
  png_write_info(png, info);
}

void putPixel(png_byte* line, int at, int index) {
  line[at / 2] = static_cast<png_byte>(line[at / 2] | (at % 2 ? index : index << 4));
}

int litPixels(std::uint8_t code, const PcFont& font) {
  int lit = 0;
  for (int y = 0; y < glyphHeight; ++y) {
    std::uint8_t pixels[cellWidth];
    cellPixels(code, font, y, pixels);
    for (const std::uint8_t pixel : pixels) lit += pixel;
  }
  return lit;
}

// The thumbnail's rows: a pixel a cell, in the cell's colours mixed as much of each as its glyph
// shows, the picture's cell seen from afar.
bool writeThumbnailRows(png_structp png, png_infop info, const LevelMap& map, const PcFont& font) {
  png_set_IHDR(png, info, mapColumns, mapRows, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, 7);
  png_write_info(png, info);
  static_assert(cellPixelCount == cellWidth * glyphHeight);
  png_byte line[mapColumns * 3];
  for (const auto& row : map) {
    for (int c = 0; c < mapColumns; ++c) {
      const ScreenCell shown = cellGlyph(row[c]);
      const Rgb seen = cellSeenFromAfar(cellAttribute(shown), litPixels(cellCode(shown), font));
      line[3 * c] = seen.red;
      line[3 * c + 1] = seen.green;
      line[3 * c + 2] = seen.blue;
    }
    png_write_row(png, line);
  }
  png_write_end(png, info);
  return true;
}

// The picture's rows, built while libpng asks for them; libpng's errors jump back to writePng.
// A scale of 0 is the thumbnail.
bool writePngRows(png_structp png, png_infop info, const LevelMap& map, const PcFont& font,
                  int scale) {
  if (scale == 0) return writeThumbnailRows(png, info, map, font);
  startPicture(png, info, imageWidth * scale, imageHeight * scale);
  static png_byte line[imageWidth * maxScale / 2 + 1];
  for (int r = 0; r < mapRows; ++r) {
    // Each map row gives glyphHeight picture rows: its glyphs are looked up once for all of them.
    ScreenCell glyphs[mapColumns];
    for (int c = 0; c < mapColumns; ++c) glyphs[c] = cellGlyph(map[r][c]);
    for (int y = 0; y < glyphHeight; ++y) {
      std::memset(line, 0, static_cast<std::size_t>(imageWidth * scale / 2));
      for (int c = 0; c < mapColumns; ++c) {
        const ScreenCell shown = glyphs[c];
        const std::uint8_t code = cellCode(shown);
        const int foreground = foregroundOf(cellAttribute(shown));
        const int background = backgroundOf(cellAttribute(shown));
        std::uint8_t pixels[cellWidth];
        cellPixels(code, font, y, pixels);
        int at = c * cellWidth * scale;
        for (int x = 0; x < cellWidth; ++x) {
          const int index = pixels[x] ? foreground : background;
          for (int copy = 0; copy < scale; ++copy, ++at) putPixel(line, at, index);
        }
      }
      for (int copy = 0; copy < scale; ++copy) png_write_row(png, line);
    }
  }
  png_write_end(png, info);
  return true;
}

bool writePngTo(png_structp png, png_infop info, const LevelMap& map, const PcFont& font,
                std::FILE* out, int scale) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_init_io(png, out);
  return writePngRows(png, info, map, font, scale);
}

bool writePngScaled(const LevelMap& map, const PcFont& font, std::FILE* out, int scale) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, pngError, pngWarning);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  const bool written = info != nullptr && writePngTo(png, info, map, font, out, scale);
  png_destroy_write_struct(&png, &info);
  return written && std::fflush(out) == 0 && !std::ferror(out);
}

}  // namespace

void cellPixels(std::uint8_t code, const PcFont& font, int row, std::uint8_t pixels[cellWidth]) {
  const std::uint8_t bits = isBlankCode(code) ? 0 : font.rows[code][row];
  for (int x = 0; x < 8; ++x) pixels[x] = bits >> (7 - x) & 1;
  // The VGA card stretches the line-drawing characters into the gap between cells.
  pixels[8] = code >= 0xC0 && code <= 0xDF ? pixels[7] : 0;
}

bool writeText(const LevelMap& map, std::FILE* out) {
  return writeLines(map, false, out);
}

bool writeColourText(const LevelMap& map, std::FILE* out) {
  return writeLines(map, true, out);
}

bool writePng(const LevelMap& map, const PcFont& font, std::FILE* out, int scale) {
  if (scale < 1 || scale > maxScale) return false;
  return writePngScaled(map, font, out, scale);
}

bool writeThumbnailPng(const LevelMap& map, const PcFont& font, std::FILE* out) {
  return writePngScaled(map, font, out, 0);
}

bool consoleFontInk(std::uint8_t ink[256]) {
  static PcFont font;
  char error[200];
  if (!loadPcFont(defaultFontPath, font, error, sizeof error)) return false;
  for (int code = 0; code < 256; ++code)
    ink[code] = static_cast<std::uint8_t>(litPixels(static_cast<std::uint8_t>(code), font));
  return true;
}
