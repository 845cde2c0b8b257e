// The loader's reading of level files of every length, and the glyph of every kind of cell.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "case_name.h"
#include "fake_platform.h"
#include "level_map.h"
#include "viewer.h"

namespace {

// The loader fills this map; the loads of the shown level that also set the view go through the
// tests' own viewer.
LevelMap levelMap;
// Shared by all tests and restarted in SetUp, so no view or level name carries over from one test
// to the next.
Viewer viewer;

// Each cell is two bytes, high byte first.
constexpr std::size_t fullLength = 2 * mapRows * mapColumns;  // 23,040

// Where the cell's high byte stands in the file; the low byte follows it.
std::size_t fileOffset(int row, int column) {
  // Cells are stored row by row; for example, row 1, column 0 starts at 2 * mapColumns.
  return static_cast<std::size_t>(2 * (mapColumns * row + column));
}

// A byte past the end of the file reads as -1, so a cell of two missing bytes is -1 * 256 + -1.
constexpr MapCell cellPastTheEnd = static_cast<MapCell>(-1 * 256 + -1);  // 0xFEFF

// Clears the fake files and starts the viewer with no arguments; the start test shows this leaves
// worldal1.vt1 shown with the cursor at 0, 0.
class LevelMapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fakeReset();
    startViewer(viewer, {});
  }
};

// Byte i of the file is (i * 7 + 3) modulo 256, so every cell differs from its neighbours.
std::vector<std::uint8_t> patternFile(std::size_t length) {
  std::vector<std::uint8_t> bytes(length);
  // Bytes 0, 1 and 2 are 3, 10 and 17; since 7 is odd, any 256 bytes in a row are all different.
  for (std::size_t i = 0; i < length; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + 3);
  return bytes;
}

// The cell the pattern file gives at a position; for example, row 0, column 0 takes bytes 3 and
// 10, giving 0x030A.
MapCell patternCell(int row, int column) {
  const std::size_t at = fileOffset(row, column);
  return static_cast<MapCell>(static_cast<std::uint8_t>(at * 7 + 3) << 8 |
                              static_cast<std::uint8_t>((at + 1) * 7 + 3));
}

TEST_F(LevelMapTest, CompleteFileFillsTheMapHighByteFirst) {
  fakeFile("worldal1.vt1", patternFile(fullLength));
  // Loads from the folder "." into the given map.
  const LevelLoad load = loadLevel(".", "worldal1.vt1", levelMap);
  EXPECT_TRUE(load.opened);
  // The count of bytes the file gave to the map.
  EXPECT_EQ(load.bytes, static_cast<int>(fullLength));
  for (int r = 0; r < mapRows; ++r)
    for (int c = 0; c < mapColumns; ++c)
      ASSERT_EQ(levelMap[r][c], patternCell(r, c)) << r << "," << c;
  // Checks that the loader closed the file it opened.
  EXPECT_EQ(fakeOpenLevelFiles(), 0) << "the file is closed after the load";
}

struct LengthCase {
  std::size_t length;
  const char* what;
  // Lets gtest print the case's description in failure messages.
  friend void PrintTo(const LengthCase& c, std::ostream* out) { *out << c.what; }
};

// Joins the fixture with the parameter, so SetUp runs again for every length.
class ShortAndLongFiles : public LevelMapTest, public ::testing::WithParamInterface<LengthCase> {};

// Bytes the file holds come through; each missing byte enters the cell as -1.
TEST_P(ShortAndLongFiles, MissingBytesReadAsTheEndOfFileValue) {
  const std::size_t length = GetParam().length;
  fakeFile("worldal1.vt1", patternFile(length));
  // Starts from a view other than the load's own, so the checks below show that a successful load
  // resets it.
  viewer.mapView = {3, 4, 5, 6};
  // Loads the file the viewer names, worldal1.vt1 at the start, into viewer.levelMap.
  const LevelLoad load = loadShownLevel(viewer);
  EXPECT_TRUE(load.opened);
  // A long file gives the map no more than fullLength bytes.
  EXPECT_EQ(load.bytes, static_cast<int>(std::min(length, fullLength)))
      << "the bytes the file gave to the map";
  for (int r = 0; r < mapRows; ++r)
    for (int c = 0; c < mapColumns; ++c) {
      const std::size_t at = fileOffset(r, c);
      MapCell expected;
      // There are three cases: both bytes present; only the high byte present, so the low byte is
      // -1; or neither present. For length 1, cell 0 is 3 * 256 - 1 = 0x02FF.
      if (at + 1 < length)
        expected = patternCell(r, c);
      else if (at < length)
        expected = static_cast<MapCell>(static_cast<std::uint8_t>(at * 7 + 3) * 256 - 1);
      else
        expected = cellPastTheEnd;
      ASSERT_EQ(viewer.levelMap[r][c], expected) << r << "," << c;
    }
  EXPECT_EQ(viewer.mapView.originColumn, 0);
  EXPECT_EQ(viewer.mapView.originRow, 0);
  EXPECT_EQ(viewer.mapView.cursorColumn, 40);
  EXPECT_EQ(viewer.mapView.cursorRow, 10);
  // Without a copy, the loader stops reading once the map is full.
  EXPECT_LE(fakeBytesRead(), fullLength) << "the tail of a long file stays unread";
}

// The lengths sit at the edges: none, half a cell, one cell, odd, one byte either side of full,
// and three times full.
INSTANTIATE_TEST_SUITE_P(Lengths, ShortAndLongFiles,
                         ::testing::Values(LengthCase{0, "empty"}, LengthCase{1, "one byte"},
                                           LengthCase{2, "one cell"}, LengthCase{1001, "odd"},
                                           LengthCase{fullLength - 1, "one byte short"},
                                           LengthCase{fullLength, "complete"},
                                           LengthCase{fullLength + 1, "one byte long"},
                                           LengthCase{3 * fullLength, "long"}),
                         test_support::caseName<LengthCase>);

// Has static storage, so its bytes persist across tests and the loads in one test reuse it.
LevelFileCopy fileCopy;

// A load that keeps a copy keeps every byte of the file, the map's and the tail's, up to the
// copy's bound, and gives the map the same cells as a load without one.
TEST_P(ShortAndLongFiles, ACopyKeepsTheWholeFile) {
  const std::size_t length = GetParam().length;
  fakeFile("worldal1.vt1", patternFile(length));
  LevelMap plain;
  const LevelLoad without = loadLevel(".", "worldal1.vt1", plain);
  // Sets an impossible size first, so the check below shows that the load wrote the size itself.
  fileCopy.size = -1;
  const LevelLoad with = loadLevel(".", "worldal1.vt1", levelMap, &fileCopy);
  EXPECT_EQ(with.bytes, without.bytes);
  // Keeping a copy must leave every cell of the map the same as a plain load.
  EXPECT_TRUE(std::equal(&plain[0][0], &plain[0][0] + mapRows * mapColumns, &levelMap[0][0]));
  EXPECT_TRUE(fileCopy.whole);
  ASSERT_EQ(fileCopy.size, static_cast<int>(length));
  // For the "long" case this includes the tail past fullLength, which a plain load never reads.
  EXPECT_TRUE(std::equal(fileCopy.bytes, fileCopy.bytes + length, patternFile(length).begin()));
}

TEST_F(LevelMapTest, ACopyOfAFileLongerThanItsBoundSaysSo) {
  // At exactly keptFileBytes the copy is whole; one byte more caps the size at the bound and
  // clears whole.
  for (const std::size_t length : {std::size_t{keptFileBytes}, std::size_t{keptFileBytes} + 1}) {
    fakeFile("worldal1.vt1", patternFile(length));
    ASSERT_TRUE(loadLevel(".", "worldal1.vt1", levelMap, &fileCopy).opened);
    EXPECT_EQ(fileCopy.size, keptFileBytes) << length;
    EXPECT_EQ(fileCopy.whole, length == keptFileBytes) << length;
  }
  // After the capped load, a short file must set whole again and give the new size.
  fakeFile("worldal1.vt1", patternFile(10));
  loadLevel(".", "worldal1.vt1", levelMap, &fileCopy);
  EXPECT_TRUE(fileCopy.whole) << "a copy used again starts afresh";
  EXPECT_EQ(fileCopy.size, 10);
  // worldal9.vt1 is never faked, so the open fails and the copy's size drops to 0.
  EXPECT_FALSE(loadLevel(".", "worldal9.vt1", levelMap, &fileCopy).opened);
  EXPECT_EQ(fileCopy.size, 0) << "a file that did not open gives no bytes";
  EXPECT_EQ(fakeOpenLevelFiles(), 0);
}

TEST_F(LevelMapTest, OddLastByteZeroWrapsTheHighByte) {
  // The last byte is the high byte of the last cell, and its low byte is missing.
  std::vector<std::uint8_t> bytes(fullLength - 1, 0x41);
  bytes.back() = 0;
  fakeFile("worldal1.vt1", bytes);
  loadLevel(".", "worldal1.vt1", levelMap);
  // The missing low byte reads as -1, and 0 * 256 - 1 wraps to 0xFFFF as a MapCell.
  EXPECT_EQ(levelMap[mapRows - 1][mapColumns - 1], 0xFFFF) << "0 * 256 + -1";
  EXPECT_EQ(levelMap[mapRows - 1][mapColumns - 2], 0x4141);
}

TEST_F(LevelMapTest, LineEndAndEndOfFileBytesAreCellBytes) {
  std::vector<std::uint8_t> bytes(fullLength, 0);
  // Carriage return, line feed and 0x1A are read as plain data, with no text-mode translation and
  // no early end at 0x1A.
  const std::uint8_t head[] = {0x1A, 0x0D, 0x0D, 0x0A, 0x0A, 0x1A, 0x1A, 0x1A};
  std::copy(std::begin(head), std::end(head), bytes.begin());
  fakeFile("worldal1.vt1", bytes);
  loadLevel(".", "worldal1.vt1", levelMap);
  EXPECT_EQ(levelMap[0][0], 0x1A0D);
  EXPECT_EQ(levelMap[0][1], 0x0D0A);
  EXPECT_EQ(levelMap[0][2], 0x0A1A);
  EXPECT_EQ(levelMap[0][3], 0x1A1A);
  // Cell 4 reads the zero bytes after the head, so reading went on past the 0x1A bytes.
  EXPECT_EQ(levelMap[0][4], 0x0000);
}

TEST_F(LevelMapTest, MissingFileClearsTheMapAndKeepsTheView) {
  fakeFile("worldal1.vt1", patternFile(fullLength));
  loadShownLevel(viewer);
  viewer.mapView = {12, 34, 56, 7};
  // Changes the name to worldalC.vt1, which no fake file matches.
  viewer.levelFileName[levelCharacterIndex] = 'C';
  EXPECT_FALSE(loadShownLevel(viewer).opened);
  // A failed open leaves zeros, unlike the 0xFEFF that an opened short file leaves past its end.
  for (const auto& row : viewer.levelMap)
    for (MapCell cell : row) ASSERT_EQ(cell, 0);
  // Unlike a successful load, a failed one keeps the view as it was.
  EXPECT_EQ(viewer.mapView.originColumn, 12);
  EXPECT_EQ(viewer.mapView.originRow, 34);
  EXPECT_EQ(viewer.mapView.cursorColumn, 56);
  EXPECT_EQ(viewer.mapView.cursorRow, 7);
  EXPECT_EQ(fakeFilesOpened().back(), "worldalC.vt1");
}

TEST_F(LevelMapTest, EachLoadReadsTheFileAgain) {
  fakeFile("worldal1.vt1", patternFile(fullLength));
  loadShownLevel(viewer);
  viewer.mapView = {1, 2, 3, 4};
  // The file is replaced between loads, so seeing 0x3333 proves the second load read the file
  // again rather than keeping the first map.
  fakeFile("worldal1.vt1", std::vector<std::uint8_t>(fullLength, 0x33));
  EXPECT_TRUE(loadShownLevel(viewer).opened);
  EXPECT_EQ(viewer.levelMap[45][64], 0x3333);
  // Each successful load resets the cursor column to 40 again.
  EXPECT_EQ(viewer.mapView.cursorColumn, 40);
  EXPECT_EQ(fakeFilesOpened().size(), 2u);
}

TEST_F(LevelMapTest, StartStateIsLevelOneOfEpisodeOne) {
  EXPECT_STREQ(viewer.levelFileName, "worldal1.vt1");
  EXPECT_EQ(viewer.levelId.episode, '1');
  EXPECT_EQ(viewer.levelId.level, '1');
  EXPECT_EQ(viewer.mapView.cursorColumn, 0);
  EXPECT_EQ(viewer.mapView.cursorRow, 0);
}

struct GlyphCase {
  MapCell cell;
  ScreenCell glyph;
  friend void PrintTo(const GlyphCase& c, std::ostream* out) { *out << "cell " << c.cell; }
};

class CellGlyph : public ::testing::TestWithParam<GlyphCase> {};

TEST_P(CellGlyph, GivesTheScreenCellOfItsKind) {
  EXPECT_EQ(cellGlyph(GetParam().cell), GetParam().glyph)
      << std::hex << "cell 0x" << GetParam().cell << " gave 0x" << cellGlyph(GetParam().cell);
}

// Low bytes 0x00 and 0x17 give a space whatever the high byte; 0x18 and 0x23 give 0x08B0; 0x19,
// 0x22, 0x24 and 0x25 give 0x07B2; 0x26 and 0x2F give 0x07B1. With low byte 0x30, the high byte
// picks a detail glyph, and 0x60, 0x80 and 0xFF give 0x083F. The other cells come back unchanged.
INSTANTIATE_TEST_SUITE_P(RuleEdges, CellGlyph,
                         ::testing::Values(GlyphCase{0x0000, 0x0020}, GlyphCase{0xFF00, 0x0020},
                                           GlyphCase{0x1217, 0x0020}, GlyphCase{0xFF17, 0x0020},
                                           GlyphCase{0x0018, 0x08B0}, GlyphCase{0xAB18, 0x08B0},
                                           GlyphCase{0x0023, 0x08B0}, GlyphCase{0xFF23, 0x08B0},
                                           GlyphCase{0x0019, 0x07B2}, GlyphCase{0x4422, 0x07B2},
                                           GlyphCase{0x0024, 0x07B2}, GlyphCase{0x9925, 0x07B2},
                                           GlyphCase{0x0026, 0x07B1}, GlyphCase{0x772F, 0x07B1},
                                           GlyphCase{0x0030, 0x0AFE}, GlyphCase{0x1A30, 0x1EF0},
                                           GlyphCase{0x5F30, 0x07B2}, GlyphCase{0x6030, 0x083F},
                                           GlyphCase{0x8030, 0x083F}, GlyphCase{0xFF30, 0x083F},
                                           GlyphCase{0x0031, 0x0031}, GlyphCase{0x1E41, 0x1E41},
                                           GlyphCase{0x8FB3, 0x8FB3}, GlyphCase{0xFEFF, 0xFEFF},
                                           GlyphCase{0x00FF, 0x00FF}),
                         [](const ::testing::TestParamInfo<GlyphCase>& testCase) {
                           char name[16];
                           // Names a case by its cell in hex, for example cell_5AC4, so every case
                           // gets its own name.
                           std::snprintf(name, sizeof name, "cell_%04X", testCase.param.cell);
                           return std::string(name);
                         });

// The detail table, group by group: each row lists the details that share one glyph. It is
// written out again here on purpose, apart from the code's table and in another shape: an
// independent copy catches a wrong entry in either, so do not fold the two together.
struct DetailGroup {
  std::vector<int> details;
  ScreenCell glyph;
};

TEST(DetailGlyphs, EveryDetailHasItsGlyph) {
  const DetailGroup groups[] = {
      {{0, 6, 8, 18, 29, 30, 31, 32, 35, 45, 46, 80, 83, 84, 85, 86}, 0x0AFE},
      {{1}, 0x075E},
      {{2, 3}, 0x073C},
      {{4, 5}, 0x073E},
      {{7}, 0x0541},
      {{9, 10}, 0x0CF7},
      {{11, 12, 13, 14, 16, 19, 22, 23, 34, 59, 60, 66, 67}, 0x0C9D},
      {{15}, 0x0AA9},
      {{17}, 0x0758},
      {{20}, 0x08B2},
      {{21, 24, 41, 47, 81, 82}, 0x0AEC},
      {{25, 27, 54}, 0x07C4},
      {{26}, 0x1EF0},
      {{28}, 0x0715},
      {{33, 76, 77, 78, 79}, 0x0BB3},
      {{36}, 0x0C63},
      {{37, 38, 39, 40, 43, 61, 62, 63, 64, 65}, 0x0020},
      {{42}, 0x08B0},
      {{44, 88}, 0x0718},
      {{48}, 0x09EA},
      {{49, 87}, 0x0C2A},
      {{50}, 0x0F01},
      {{51, 68, 69, 70, 71}, 0x0B6B},
      {{52, 53, 72, 73, 74, 75}, 0x0BE8},
      {{55}, 0x0956},
      {{56}, 0x094F},
      {{57}, 0x0952},
      {{58}, 0x094E},
      {{89}, 0x0719},
      {{90, 91, 92, 93, 94, 95}, 0x07B2},
  };
  // Counts how often each detail is listed, so a detail that is missing or listed twice fails the
  // loop at the end.
  int covered[detailCount] = {};
  for (const DetailGroup& group : groups)
    for (int d : group.details) {
      ++covered[d];
      EXPECT_EQ(detailGlyphs[d], group.glyph) << "detail " << d;
      // A cell with low byte 0x30 must show the glyph of the detail in its high byte, which ties
      // cellGlyph to detailGlyphs.
      EXPECT_EQ(cellGlyph(static_cast<MapCell>(d << 8 | 0x30)), group.glyph) << "detail " << d;
    }
  for (int d = 0; d < detailCount; ++d)
    EXPECT_EQ(covered[d], 1) << "detail " << d << " listed once";
}

}  // namespace
