// The text exports: 90 lines of 128 glyphs in UTF-8, and the same with 24-bit colours where they
// change.
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "case_name.h"
#include "export.h"
#include "map_writers.h"

namespace {

LevelMap map;

// open_memstream updates buffer and size only on a flush or close, so the stream is closed before
// they are read; the buffer is then the caller's to free.
std::string exported(bool colour) {
  char* buffer = nullptr;
  std::size_t size = 0;
  std::FILE* out = open_memstream(&buffer, &size);
  const bool written = colour ? writeColourText(map, out) : writeText(map, out);
  std::fclose(out);
  std::string text(buffer, size);
  std::free(buffer);
  EXPECT_TRUE(written);
  return text;
}

// Splits at each '\n' and drops it; the text must end with one, so "a\nb" gives just "a" and fails
// the check on the leftover "b".
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> result;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    result.push_back(text.substr(start, end - start));
  EXPECT_EQ(start, text.size()) << "text after the last line end";
  return result;
}

std::string spaces(std::size_t count) {
  return std::string(count, ' ');
}

struct CellsCase {
  const char* what;
  std::vector<MapCell> cells;  // row 0 from column 0; the rest of the map is 0
  const char* text;            // the plain line's start; blanks follow
  const char* colour;          // the colour line's start; blanks follow, then the reset
};

// The start every untouched line must have: the 24-bit background sequence for black, which a row
// of 0 cells sets.
const std::string black = "\x1b[48;2;0;0;0m";

// Shown in test names and failures by its label rather than its bytes.
void PrintTo(const CellsCase& test, std::ostream* out) {
  *out << test.what;
}

// clang-format off
const CellsCase cellsCases[] = {
    {"an empty row sets the black background once", {}, "", "\x1b[48;2;0;0;0m"},
    {"glyph table: shades and a detail", {0x0018, 0x0023, 0x0025, 0x002F, 0x1A30, 0x6030},
     "░░▓▒≡?",
     "\x1b[48;2;0;0;0m\x1b[38;2;85;85;85m░░\x1b[38;2;170;170;170m▓▒"
     "\x1b[48;2;0;0;170m\x1b[38;2;255;255;85m≡\x1b[48;2;0;0;0m\x1b[38;2;85;85;85m?"},
    {"the same colours need no second sequence", {0x1E41, 0x1E42},
     "AB",
     "\x1b[48;2;0;0;170m\x1b[38;2;255;255;85mAB\x1b[48;2;0;0;0m"},
    {"a blank between keeps the foreground", {0x0030, 0x0000, 0x0A31},
     "■ 1",
     "\x1b[48;2;0;0;0m\x1b[38;2;85;255;85m■ 1"},
    {"only the foreground changes", {0x0741, 0x0F41},
     "AA",
     "\x1b[48;2;0;0;0m\x1b[38;2;170;170;170mA\x1b[38;2;255;255;255mA"},
    {"blink shows the character in its colours", {0x8FB3},
     "│",
     "\x1b[48;2;0;0;0m\x1b[38;2;255;255;255m│"},
    {"blank codes show only their background", {0xFEFF, 0x40FF, 0x0000},
     "   ",
     "\x1b[48;2;170;170;170m \x1b[48;2;170;0;0m \x1b[48;2;0;0;0m "},
    {"control codes and code page letters as glyphs", {0x3230, 0x1C30, 0x0F9D, 0x0FE8},
     "☺§¥Φ",
     "\x1b[48;2;0;0;0m\x1b[38;2;255;255;255m☺\x1b[38;2;170;170;170m§"
     "\x1b[38;2;255;255;255m¥Φ"},
};
// clang-format on

class CellsLine : public ::testing::TestWithParam<CellsCase> {};

// The map is global and shared by every case, so it is cleared before this case fills row 0.
TEST_P(CellsLine, PlainAndColourLinesShowTheCells) {
  const CellsCase& test = GetParam();
  for (auto& row : map)
    for (MapCell& cell : row) cell = 0;
  for (std::size_t c = 0; c < test.cells.size(); ++c) map[0][c] = test.cells[c];

  const std::vector<std::string> plain = lines(exported(false));
  ASSERT_EQ(plain.size(), 90u);
  const std::string glyphs = test.text;
  // The padding counts cells, not bytes: "░░▓▒≡?" is six cells and takes 122 blanks, though it is
  // longer than six bytes in UTF-8.
  EXPECT_EQ(plain[0], glyphs + spaces(128 - test.cells.size()));
  for (std::size_t r = 1; r < plain.size(); ++r) ASSERT_EQ(plain[r], spaces(128)) << "line " << r;

  const std::vector<std::string> coloured = lines(exported(true));
  ASSERT_EQ(coloured.size(), 90u);
  const std::string start = test.colour;
  // The colour line ends with the reset after its blanks; an untouched row is the black
  // background, 128 blanks and the reset.
  EXPECT_EQ(coloured[0], start + spaces(128 - test.cells.size()) + "\x1b[0m");
  for (std::size_t r = 1; r < coloured.size(); ++r)
    ASSERT_EQ(coloured[r], black + spaces(128) + "\x1b[0m") << "line " << r;
}

INSTANTIATE_TEST_SUITE_P(Cells, CellsLine, ::testing::ValuesIn(cellsCases),
                         test_support::caseName<CellsCase>);

// Every line of a busy map holds 128 characters, whatever its glyphs' lengths in UTF-8.
TEST(TextExport, EveryLineHolds128Characters) {
  // The product's upper bits change from cell to cell, so the map holds many different codes and
  // colours, glyphs of different UTF-8 lengths among them.
  for (int r = 0; r < mapRows; ++r)
    for (int c = 0; c < mapColumns; ++c)
      map[r][c] = static_cast<MapCell>((r * mapColumns + c) * 2654435761u >> 16);
  const std::vector<std::string> plain = lines(exported(false));
  ASSERT_EQ(plain.size(), 90u);
  for (std::size_t r = 0; r < plain.size(); ++r) {
    std::size_t characters = 0;
    // Counts every byte that is not a UTF-8 continuation byte (10xxxxxx), so each character counts
    // once: "░", three bytes long, adds 1.
    for (const char byte : plain[r])
      characters += (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
    EXPECT_EQ(characters, 128u) << "line " << r;
  }
}

}  // namespace
