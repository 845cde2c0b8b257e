// The PNG export read back through libpng: the picture of a crafted level, cell by cell.
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "export.h"
#include "map_writers.h"

namespace {

LevelMap map;
PcFont font;

struct Picture {
  png_uint_32 width = 0, height = 0;
  int colourType = 0;
  std::vector<png_color> palette;
  std::vector<std::vector<png_byte>> rows;  // one palette index per pixel
};

bool readPicture(std::FILE* file, Picture& picture) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_init_io(png, file);
  png_read_info(png, info);
  int depth = 0;
  png_get_IHDR(png, info, &picture.width, &picture.height, &depth, &picture.colourType, nullptr,
               nullptr, nullptr);
  png_colorp entries = nullptr;
  int count = 0;
  png_get_PLTE(png, info, &entries, &count);
  picture.palette.assign(entries, entries + count);
  png_set_packing(png);  // one byte per index, whatever the bit depth
  png_read_update_info(png, info);
  picture.rows.assign(picture.height, std::vector<png_byte>(picture.width));
  for (auto& row : picture.rows) png_read_row(png, row.data(), nullptr);
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

class PngExport : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    char error[512];
    ASSERT_TRUE(loadPcFont(defaultFontPath, font, error, sizeof error))
        << error << " (the tests need the Debian package console-data)";
  }
};

// Row 0 holds cells picked for the rules below, rows 1 and 2 every code 0x31 to 0xFF in changing
// colours, blinking among them; the rest stays 0.
void craftLevel() {
  for (auto& row : map)
    for (MapCell& cell : row) cell = 0;
  const MapCell picked[] = {
      0x0000,                          // blank on black
      0x1EDB,                          // full block, yellow on blue
      0x47DB,                          // full block, light grey on red
      0x1A30,                          // ≡ yellow on blue, a detail
      0x07C4,                          // ─, stretched into the 9th column
      0x0BB3,                          // │, not stretched
      0x3FC0, 0x3FDF, 0x3FBF, 0x3FE0,  // either side of the line-drawing range
      0xFEFF,                          // the empty file's cell: a blank on light grey, blinking
      0x5E00,                          // kind 0: a blank whatever the high byte
      0x8FB3,                          // blinking │: drawn visible
  };
  for (std::size_t c = 0; c < sizeof picked / sizeof picked[0]; ++c) map[0][c] = picked[c];
  for (int code = 0x31; code <= 0xFF; ++code)
    map[1 + (code - 0x31) / mapColumns][(code - 0x31) % mapColumns] =
        static_cast<MapCell>((code * 37 & 0xFF) << 8 | code);
}

TEST_F(PngExport, PictureShowsEveryCellAsAVgaTextScreen) {
  craftLevel();
  std::FILE* file = std::tmpfile();
  ASSERT_TRUE(writePng(map, font, file));
  std::rewind(file);
  Picture picture;
  ASSERT_TRUE(readPicture(file, picture));
  std::fclose(file);

  ASSERT_EQ(picture.width, 1152u);
  ASSERT_EQ(picture.height, 1440u);
  EXPECT_EQ(picture.colourType, PNG_COLOR_TYPE_PALETTE);
  ASSERT_EQ(picture.palette.size(), 16u);
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(picture.palette[i].red, vgaColours[i].red) << "entry " << i;
    EXPECT_EQ(picture.palette[i].green, vgaColours[i].green) << "entry " << i;
    EXPECT_EQ(picture.palette[i].blue, vgaColours[i].blue) << "entry " << i;
  }

  for (int r = 0; r < mapRows; ++r)
    for (int c = 0; c < mapColumns; ++c) {
      const ScreenCell shown = cellGlyph(map[r][c]);
      const int code = shown & 0xFF;
      const int foreground = shown >> 8 & 0x0F;
      const int background = shown >> 12 & 0x07;
      const bool blank = code == 0x00 || code == 0x20 || code == 0xFF;
      const bool stretched = code >= 0xC0 && code <= 0xDF;
      for (int y = 0; y < 16; ++y) {
        const png_byte* pixels = picture.rows[static_cast<std::size_t>(r * 16 + y)].data() + c * 9;
        for (int x = 0; x < 9; ++x) {
          const int index = pixels[x];
          ASSERT_TRUE(index == foreground || index == background)
              << "cell " << r << "," << c << " pixel " << x << "," << y << ": " << index;
          const bool lit = x < 8 && (font.rows[code][y] >> (7 - x) & 1) != 0;
          // Blanks are solid background, a full block solid foreground, the 9th column repeats
          // the 8th only for the line-drawing codes.
          int expected = lit ? foreground : background;
          if (blank) expected = background;
          if (code == 0xDB) expected = foreground;
          if (x == 8) expected = stretched ? pixels[7] : background;
          ASSERT_EQ(index, expected)
              << "cell " << r << "," << c << " code " << code << " pixel " << x << "," << y;
        }
      }
    }
}

// The crafted cells must really exercise the rules, or the test above proves little.
TEST_F(PngExport, CraftedCellsMeetEveryRule) {
  std::uint8_t pixels[cellWidth];
  int stretchedRows = 0;
  for (int y = 0; y < glyphHeight; ++y) {
    cellPixels(0xC4, font, y, pixels);
    stretchedRows += pixels[8];
  }
  EXPECT_EQ(stretchedRows, 1) << "─ reaches into the 9th column in its one line";
  cellPixels(0xB3, font, 8, pixels);
  EXPECT_EQ(std::set<int>(pixels, pixels + 8).size(), 2u) << "│ has lit and unlit pixels";
  EXPECT_EQ(pixels[8], 0);
  cellPixels(0xDB, font, 0, pixels);
  EXPECT_EQ(std::set<int>(pixels, pixels + cellWidth), std::set<int>{1}) << "█ fills 9 columns";
  cellPixels(0xFF, font, 8, pixels);
  EXPECT_EQ(std::set<int>(pixels, pixels + cellWidth), std::set<int>{0});
}

TEST(PaletteEntries, NearestEntriesKeepEachChannelWithin10) {
  for (int pc = 0; pc < 16; ++pc) {
    const int entry = nearestPaletteEntry(vgaColours[pc]);
    ASSERT_GE(entry, 16) << "colour " << pc;
    ASSERT_LE(entry, 255) << "colour " << pc;
    // The standard palette: a 6x6x6 cube from 16, a grey ramp from 232.
    const int levels[6] = {0, 95, 135, 175, 215, 255};
    const int red = entry >= 232 ? 8 + 10 * (entry - 232) : levels[(entry - 16) / 36];
    const int green = entry >= 232 ? red : levels[(entry - 16) / 6 % 6];
    const int blue = entry >= 232 ? red : levels[(entry - 16) % 6];
    EXPECT_LE(std::abs(red - vgaColours[pc].red), 10) << "colour " << pc;
    EXPECT_LE(std::abs(green - vgaColours[pc].green), 10) << "colour " << pc;
    EXPECT_LE(std::abs(blue - vgaColours[pc].blue), 10) << "colour " << pc;
  }
  EXPECT_EQ(nearestPaletteEntry(vgaColours[1]), 19);
  EXPECT_EQ(nearestPaletteEntry(vgaColours[15]), 231);
}

// The gallery's thumbnail: a pixel a cell, its two colours mixed as much of each as it shows.
TEST_F(PngExport, ThumbnailShowsEachCellAsItsColoursSeenFromAfar) {
  craftLevel();
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  ASSERT_TRUE(writeThumbnailPng(map, font, file));
  std::rewind(file);
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_stdio(&image, file));
  image.format = PNG_FORMAT_RGB;
  ASSERT_EQ(image.width, static_cast<png_uint_32>(mapColumns));
  ASSERT_EQ(image.height, static_cast<png_uint_32>(mapRows));
  std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr));
  std::fclose(file);
  const auto at = [&](int row, int column) {
    const std::size_t i = 3 * static_cast<std::size_t>(row * mapColumns + column);
    return Rgb{pixels[i], pixels[i + 1], pixels[i + 2]};
  };
  struct Expected {
    int column;
    Rgb colour;
    const char* what;
  };
  const Expected pure[] = {
      {0, vgaColours[0x0], "a blank on black: black"},
      {1, vgaColours[0xE], "a full block, yellow on blue: yellow"},
      {2, vgaColours[0x7], "a full block, light grey on red: light grey"},
      {10, vgaColours[0x7], "the empty file's blank: its light grey background"},
  };
  for (const Expected& cell : pure) {
    const Rgb shown = at(0, cell.column);
    EXPECT_TRUE(shown.red == cell.colour.red && shown.green == cell.colour.green &&
                shown.blue == cell.colour.blue)
        << cell.what;
  }
  // ≡ in yellow on blue: some of each, more blue than yellow.
  const Rgb detail = at(0, 3);
  EXPECT_GT(detail.red, 0);
  EXPECT_LT(detail.red, vgaColours[0xE].red / 2);
  EXPECT_GT(detail.blue, vgaColours[0xE].blue);
  const Rgb rest = at(89, 127);
  EXPECT_EQ(rest.red + rest.green + rest.blue, 0) << "the rest is a blank on black";
}

}  // namespace
