// Reading PSF fonts: both versions, their Unicode tables, the checks of the glyph size, gzip, and
// the glyphs one font lends another.
#include <unistd.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "case_name.h"
#include "psf_font.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Appends value as four bytes, least significant first, the byte order the PSF headers take; 32
// becomes 0x20, 0, 0, 0.
void put32(Bytes& bytes, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// Glyph g has every row set to g + 1, so a lookup shows which glyph it found.
void putGlyphs(Bytes& bytes, int count, int height) {
  // Each row byte is g + 1 cast to a byte, so glyph 255 gets rows of 0, the same as no glyph, and
  // glyphs 256 to 511 of a wide font start again at 1.
  for (int g = 0; g < count; ++g)
    for (int row = 0; row < height; ++row) bytes.push_back(static_cast<std::uint8_t>(g + 1));
}

// Builds a version 2 font. After the four mark bytes come version 0, a 32-byte header, the
// Unicode-table flag (set only when table has entries), the glyph count, the bytes per glyph, the
// height and the width. Then come the glyphs, and each table entry as raw bytes closed by 0xFF.
Bytes psf2(int glyphs, const std::vector<std::string>& table, int width = 8, int height = 16) {
  Bytes bytes = {0x72, 0xB5, 0x4A, 0x86};
  put32(bytes, 0);
  put32(bytes, 32);
  put32(bytes, table.empty() ? 0 : 1);
  put32(bytes, static_cast<std::uint32_t>(glyphs));
  // The width is rounded up to whole bytes: 8x16 gives 16 bytes a glyph, 16x16 gives 32, 8x8 gives
  // 8.
  put32(bytes, static_cast<std::uint32_t>((width + 7) / 8 * height));
  put32(bytes, static_cast<std::uint32_t>(height));
  put32(bytes, static_cast<std::uint32_t>(width));
  putGlyphs(bytes, glyphs, (width + 7) / 8 * height);
  for (const std::string& entry : table) {
    bytes.insert(bytes.end(), entry.begin(), entry.end());
    bytes.push_back(0xFF);
  }
  return bytes;
}

// Each entry: the 16-bit values before the end mark.
Bytes psf1(bool wide, const std::vector<std::vector<std::uint16_t>>& table, int height = 16) {
  // The mode byte adds 1 for 512 glyphs and 2 for a table, so a wide font with a table gives 3;
  // the fourth byte is the glyph height.
  Bytes bytes = {0x36, 0x04, static_cast<std::uint8_t>((wide ? 1 : 0) | (table.empty() ? 0 : 2)),
                 static_cast<std::uint8_t>(height)};
  putGlyphs(bytes, wide ? 512 : 256, height);
  // Each value goes low byte first, and every entry, an empty one too, is closed by the 0xFFFF
  // mark.
  for (const auto& entry : table) {
    for (const std::uint16_t value : entry) {
      bytes.push_back(static_cast<std::uint8_t>(value));
      bytes.push_back(static_cast<std::uint8_t>(value >> 8));
    }
    bytes.push_back(0xFF);
    bytes.push_back(0xFF);
  }
  return bytes;
}

// One font to parse: its bytes, the reason it must be refused with, and the codes to look up once
// it is read.
struct FontCase {
  const char* what;
  Bytes bytes;
  const char* reason;                    // nullptr: the font is read
  std::vector<std::pair<int, int>> has;  // code page code, glyph index (-1: missing)
};

// Shown in test names and failures by its label rather than its bytes.
void PrintTo(const FontCase& test, std::ostream* out) {
  *out << test.what;
}

// clang-format off
const FontCase fontCases[] = {
    {"version 2 finds glyphs by their characters",
     psf2(3, {"A", "\xE2\x96\x91" "a", "\xCE\xB2"}), nullptr,
     {{'A', 0}, {0xB0, 1}, {'a', 1}, {0xE1, 2}, {'B', -1}, {0xDB, -1}}},
    {"version 2 skips the sequences after the start mark",
     psf2(2, {"C\xFE" "B\xCC\x81", "B"}), nullptr, {{'C', 0}, {'B', 1}}},
    {"version 2 steps over a malformed byte", psf2(2, {"\xC3" "D", "\xE2\x96" "E"}), nullptr,
     {{'D', 0}, {'E', 1}, {0xB0, -1}}},
    {"the code page's own character wins over an alternative", psf2(2, {"\xCE\xB2", "\xC3\x9F"}),
     nullptr, {{0xE1, 1}}},
    {"version 1 with 512 glyphs and a table",
     psf1(true, {{0x263A}, {0x2588, 0x41}, {}, {0xFFFE, 0x42, 0x0301}}), nullptr,
     {{0x01, 0}, {0xDB, 1}, {'A', 1}, {'B', -1}}},
    {"without a table the glyphs stand in code page order", psf1(false, {}), nullptr,
     {{0x00, 0}, {'A', 'A'}, {0xFF, 255}}},
    {"an 8x8 font is refused", psf2(3, {"A"}, 8, 8), "not an 8x16 font", {}},
    {"a 16 pixel wide font is refused", psf2(3, {"A"}, 16, 16), "not an 8x16 font", {}},
    {"a version 1 font of 14 rows is refused", psf1(false, {}, 14), "not an 8x16 font", {}},
    {"a font shorter than its glyphs", [] { Bytes b = psf2(3, {}); b.pop_back(); return b; }(),
     "fewer glyphs than its header says", {}},
    {"a header that points past the file",
     [] { Bytes b = psf2(1, {}); b[8] = 0xFF; b[9] = 0xFF; return b; }(),
     "a damaged PSF header", {}},
    {"something else entirely", Bytes{'h', 'e', 'l', 'l', 'o'}, "not a PSF font", {}},
    {"an empty file", Bytes{}, "not a PSF font", {}},
};
// clang-format on

class FontBytes : public ::testing::TestWithParam<FontCase> {};

// Each case is parsed from memory. A font that must be refused has to fail with exactly the
// expected reason text. A font that is read has to give every listed code the rows of its glyph.
TEST_P(FontBytes, ReadsGlyphsOrSaysWhy) {
  const FontCase& test = GetParam();
  PcFont font;
  const char* reason = nullptr;
  const bool read = parsePcFont(test.bytes.data(), test.bytes.size(), font, &reason);
  if (test.reason != nullptr) {
    EXPECT_FALSE(read);
    EXPECT_STREQ(reason, test.reason);
    return;
  }
  ASSERT_TRUE(read) << reason;
  for (const auto& [code, glyph] : test.has) {
    EXPECT_EQ(font.present[code], glyph >= 0) << "code " << code;
    // A missing code must have rows of 0. A found glyph g has rows g + 1, cast to a byte, so glyph
    // 255 also expects 0 and only present tells it apart from a missing one.
    const int row = glyph >= 0 ? glyph + 1 : 0;
    for (int y = 0; y < glyphHeight; ++y)
      ASSERT_EQ(font.rows[code][y], static_cast<std::uint8_t>(row)) << "code " << code;
  }
}

INSTANTIATE_TEST_SUITE_P(Fonts, FontBytes, ::testing::ValuesIn(fontCases),
                         test_support::caseName<FontCase>);

// mkdtemp rewrites the XXXXXX of folder in place, so each test gets a fresh folder and the
// template must be a writable array of its own.
class FontFile : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(mkdtemp(folder), nullptr);
    path = std::string(folder) + "/font.psf.gz";
  }
  // unlink comes first because rmdir removes only an empty folder; if a test stopped before making
  // the file, unlink just fails.
  void TearDown() override {
    unlink(path.c_str());
    rmdir(folder);
  }
  char folder[32] = "/tmp/levelmap-font-XXXXXX";
  std::string path;
};

// The font is written through gzwrite, so loadPcFont must decompress it; the table gives only 'Q'
// to the single glyph, so 'R' stays absent.
TEST_F(FontFile, ReadsAGzipCompressedFont) {
  const Bytes bytes = psf2(1, {"Q"});
  gzFile file = gzopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  gzwrite(file, bytes.data(), static_cast<unsigned>(bytes.size()));
  gzclose(file);
  PcFont font;
  char error[256] = "";
  ASSERT_TRUE(loadPcFont(path.c_str(), font, error, sizeof error)) << error;
  EXPECT_TRUE(font.present['Q']);
  EXPECT_FALSE(font.present['R']);
}

// Nothing exists at path yet, so the message must carry both the path and the system's text for a
// missing file; then a file of plain words must be refused as no font.
TEST_F(FontFile, ErrorsNameTheFile) {
  PcFont font;
  char error[256] = "";
  EXPECT_FALSE(loadPcFont(path.c_str(), font, error, sizeof error));
  EXPECT_NE(std::string(error).find(path), std::string::npos) << error;
  EXPECT_NE(std::string(error).find("No such file"), std::string::npos) << error;

  std::FILE* file = std::fopen(path.c_str(), "wb");
  std::fputs("not a font", file);
  std::fclose(file);
  EXPECT_FALSE(loadPcFont(path.c_str(), font, error, sizeof error));
  EXPECT_NE(std::string(error).find("is not an 8x16 PSF font"), std::string::npos) << error;
}

// The system font at defaultFontPath must have all 256 codes, a full block lit in every row and a
// space with no row lit.
TEST(DefaultFont, HasEveryCodePageGlyph) {
  PcFont font;
  char error[512] = "";
  ASSERT_TRUE(loadPcFont(defaultFontPath, font, error, sizeof error))
      << error << " (the tests need the Debian package console-data)";
  for (int code = 0; code < 256; ++code) EXPECT_TRUE(font.present[code]) << "code " << code;
  for (int y = 0; y < glyphHeight; ++y) EXPECT_EQ(font.rows[0xDB][y], 0xFF) << "█ row " << y;
  for (int y = 0; y < glyphHeight; ++y) EXPECT_EQ(font.rows[' '][y], 0) << "blank row " << y;
}

// 254 is the number of codes still missing afterwards: 256 less 'A', which keeps the font's own
// row 1, and 'B', copied from other.
TEST(FillMissingGlyphs, TakesOnlyWhatTheFontLacks) {
  PcFont font = {};
  PcFont other = {};
  font.present['A'] = true;
  font.rows['A'][0] = 1;
  other.present['A'] = other.present['B'] = true;
  other.rows['A'][0] = other.rows['B'][0] = 2;
  EXPECT_EQ(fillMissingGlyphs(font, other), 254);
  EXPECT_EQ(font.rows['A'][0], 1);
  EXPECT_TRUE(font.present['B']);
  EXPECT_EQ(font.rows['B'][0], 2);
}

}  // namespace
