// The whole map at a glance, on the in-memory console: how the map fills terminals of several
// sizes, the colour a cell and a block of cells show, the frame and its keys, the click, the
// marks and a resize.
#include <gtest/gtest.h>

#include "case_name.h"
#include "fake_platform.h"
#include "key_script.h"
#include "level_map.h"
#include "overview.h"
#include "pc_colours.h"
#include "screen_memory.h"
#include "viewer.h"

namespace {

Viewer viewer;

constexpr char levelName[] = "worldal1.vt1";

// Kind 0x41 ('A') in the attribute of the high byte: drawn as stored.
constexpr MapCell yellowOnBlue = 0x1E41;
constexpr MapCell redOnBlack = 0x0C41;
constexpr MapCell greenOnBlack = 0x0A41;
constexpr std::uint32_t white = 0xFFFFFF;

constexpr int at(int mapRow, int mapColumn) {
  return mapRow * mapColumns + mapColumn;
}

std::vector<std::uint8_t> levelBytes(const std::vector<std::pair<int, MapCell>>& cells) {
  std::vector<std::uint8_t> bytes;
  for (int i = 0; i < mapRows * mapColumns; ++i) {
    bytes.push_back(yellowOnBlue >> 8);
    bytes.push_back(yellowOnBlue & 0xFF);
  }
  for (const auto& [index, value] : cells) {
    bytes[2 * static_cast<std::size_t>(index)] = static_cast<std::uint8_t>(value >> 8);
    bytes[2 * static_cast<std::size_t>(index) + 1] = static_cast<std::uint8_t>(value & 0xFF);
  }
  return bytes;
}

// Every glyph lights all of its cell: a cell shows its foreground alone.
std::uint8_t fullInk[256];

std::uint32_t foregroundOfCell(MapCell cell) {
  return rgbValue(vgaColours[foregroundOf(cellAttribute(cellGlyph(cell)))]);
}

class OverviewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fakeReset();
    for (std::uint8_t& ink : fullInk) ink = cellPixelCount;
    options = {};
    options.glyphInk = fullInk;
  }

  void run(const std::vector<int>& keys) {
    startViewer(viewer, options);
    fakeKeys(keys);
    EXPECT_THROW(runViewer(viewer), KeysRanOut);
  }

  ViewerOptions options;
};

// The overview fills what it can of the terminal, less its line of help; the platform gives it
// at most 128 x 46.
struct LayoutCase {
  const char* what;
  int terminalColumns, terminalRows;
  OverviewLayout layout;
};

class OverviewLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(OverviewLayoutTest, FitsTheWholeMap) {
  const LayoutCase& c = GetParam();
  const OverviewLayout layout = overviewLayout(c.terminalColumns, c.terminalRows);
  EXPECT_EQ(layout.blockColumns, c.layout.blockColumns);
  EXPECT_EQ(layout.blockRows, c.layout.blockRows);
  EXPECT_EQ(layout.columns, c.layout.columns);
  EXPECT_EQ(layout.rows, c.layout.rows);
  EXPECT_EQ(layout.captionRow, c.layout.captionRow);
  // Every cell has a place, and no character is wasted on a block wholly off the map.
  EXPECT_GE(layout.columns * layout.blockColumns, mapColumns);
  EXPECT_GE(2 * layout.rows * layout.blockRows, mapRows);
  EXPECT_LE(layout.columns, c.terminalColumns);
  EXPECT_LT((layout.columns - 1) * layout.blockColumns, mapColumns);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, OverviewLayoutTest,
    ::testing::Values(LayoutCase{"cell for half block", 128, 46, {1, 1, 128, 45, 45}},
                      LayoutCase{"the viewer's own screen", 80, 25, {2, 2, 64, 23, 24}},
                      LayoutCase{"wide but short", 128, 30, {1, 2, 128, 23, 29}},
                      LayoutCase{"one column short", 127, 46, {2, 1, 64, 45, 45}},
                      LayoutCase{"one row short", 128, 45, {1, 2, 128, 23, 44}},
                      LayoutCase{"a single row has no help", 128, 1, {1, 45, 128, 1, -1}}),
    test_support::caseName<LayoutCase>);

TEST_F(OverviewTest, ACellShowsItsColoursMixedAsItsGlyphLightsThem) {
  startViewer(viewer, {});
  viewer.levelMap[0][0] = yellowOnBlue;
  viewer.levelMap[0][1] = 0x1EFF;  // a blank: the background alone
  // Without the console's font a glyph counts as half lit: yellow (FF FF 55) half over blue
  // (00 00 AA), rounded.
  EXPECT_EQ(overviewCellColour(viewer, 0, 0), 0x808080u);
  EXPECT_EQ(overviewCellColour(viewer, 0, 1), 0x0000AAu);
  std::uint8_t ink[256] = {};
  ink['A'] = 36;  // a quarter of the cell
  viewer.options.glyphInk = ink;
  EXPECT_EQ(overviewCellColour(viewer, 0, 0), 0x404095u);
  // A mark changes the glyph's colours first: a difference puts it on red.
  viewer.marks[0][0] = markDiffers;
  EXPECT_EQ(overviewCellColour(viewer, 0, 0), 0xBF4015u);
}

// A block of 2 x 2 cells at the map's top-left corner; the rest of the map stays yellow on blue.
struct BlockCase {
  const char* what;
  MapCell cells[4];  // in reading order
  CellMarks marks[4];
  int wins;  // the cell whose colour the block shows
};

class BlockColourTest : public OverviewTest, public ::testing::WithParamInterface<BlockCase> {};

TEST_P(BlockColourTest, TheBlockShowsTheColourThatWins) {
  const BlockCase& c = GetParam();
  startViewer(viewer, options);
  for (int i = 0; i < 4; ++i) {
    viewer.levelMap[i / 2][i % 2] = c.cells[i];
    viewer.marks[i / 2][i % 2] = c.marks[i];
  }
  EXPECT_EQ(overviewBlockColour(viewer, 0, 0, 2, 2),
            overviewCellColour(viewer, c.wins / 2, c.wins % 2));
}

INSTANTIATE_TEST_SUITE_P(
    Choices, BlockColourTest,
    ::testing::Values(
        BlockCase{"the most frequent", {yellowOnBlue, redOnBlack, redOnBlack, greenOnBlack}, {}, 1},
        BlockCase{"a tie goes to the first in reading order",
                  {greenOnBlack, redOnBlack, redOnBlack, greenOnBlack},
                  {},
                  0},
        BlockCase{"a lone marked cell outweighs the rest",
                  {redOnBlack, redOnBlack, redOnBlack, greenOnBlack},
                  {0, 0, 0, markDiffers},
                  3},
        BlockCase{"among marked cells the most frequent",
                  {redOnBlack, greenOnBlack, greenOnBlack, redOnBlack},
                  {markChanged, markChanged, markChanged, 0},
                  1}),
    test_support::caseName<BlockCase>);

TEST_F(OverviewTest, ABlockPartlyOffTheMapCountsItsCellsOnTheMapAndOneWhollyOffIsBlack) {
  startViewer(viewer, options);
  viewer.levelMap[mapRows - 1][0] = redOnBlack;
  EXPECT_EQ(overviewBlockColour(viewer, mapRows - 1, 0, 2, 1), foregroundOfCell(redOnBlack));
  EXPECT_EQ(overviewBlockColour(viewer, mapRows, 0, 2, 2), 0u);
}

TEST_F(OverviewTest, OOpensItWithTheWindowAsAFrame) {
  fakeTerminalSize(140, 50);
  fakeFile(levelName, levelBytes({{at(50, 100), redOnBlack}}));
  run({'o'});
  ASSERT_TRUE(fakeOverviewShown());
  // A cell for each half: the cell at row 50 is the upper half of character row 25.
  EXPECT_EQ(fakeOverviewCell(25, 100).upper, foregroundOfCell(redOnBlack));
  EXPECT_EQ(fakeOverviewCell(25, 100).lower, foregroundOfCell(yellowOnBlue));
  EXPECT_EQ(fakeOverviewCell(25, 100).text, '\0');
  // The window at origin (0, 0): its outline is the frame, its inside the map.
  EXPECT_EQ(fakeOverviewCell(0, 0).upper, white);
  EXPECT_EQ(fakeOverviewCell(0, 79).lower, white);
  EXPECT_EQ(fakeOverviewCell(9, 40).lower, white);
  EXPECT_EQ(fakeOverviewCell(5, 40).upper, foregroundOfCell(yellowOnBlue));
  EXPECT_EQ(fakeOverviewCell(0, 80).upper, foregroundOfCell(yellowOnBlue));
  EXPECT_EQ(fakeOverviewCell(45, 0).text, 'A') << "the line of help on the last row";
  EXPECT_TRUE(viewer.infoRowLive);
}

TEST_F(OverviewTest, OClosesItWithTheViewUnchanged) {
  fakeFile(levelName, levelBytes({}));
  run(joined({extendedKey(scanDown), {'O'}, extendedKey(scanPgDn), {'o', idle}}));
  EXPECT_FALSE(fakeOverviewShown());
  EXPECT_EQ(viewer.mapView.originRow, 0);
  EXPECT_EQ(viewer.mapView.cursorRow, 11);
  EXPECT_EQ(screenMemory.cells[0][0], cellGlyph(yellowOnBlue)) << "the window painted again";
}

TEST_F(OverviewTest, EscClosesItWithoutQuitting) {
  run(joined({{'O'}, extendedKey(scanPgDn), {keyEsc, 'x'}}));
  EXPECT_FALSE(fakeOverviewShown());
  EXPECT_EQ(viewer.mapView.originRow, 0);
}

// The frame's moves, kept inside the window origin's ranges; Enter takes the window there with
// the cursor where it was in the window.
struct FrameCase {
  const char* what;
  int columns, rows;  // the terminal's size
  std::vector<int> keys;
  int originColumn, originRow;
};

class FrameTest : public OverviewTest, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(FrameTest, EnterTakesTheWindowWhereTheFrameIs) {
  const FrameCase& c = GetParam();
  fakeTerminalSize(c.columns, c.rows);
  fakeFile(levelName, levelBytes({}));
  run(joined({{'O'}, c.keys, {keyEnter, idle}}));
  EXPECT_FALSE(fakeOverviewShown());
  EXPECT_EQ(viewer.mapView.originColumn, c.originColumn);
  EXPECT_EQ(viewer.mapView.originRow, c.originRow);
  EXPECT_EQ(viewer.mapView.cursorColumn, 40);
  EXPECT_EQ(viewer.mapView.cursorRow, 10);
}

INSTANTIATE_TEST_SUITE_P(
    Moves, FrameTest,
    ::testing::Values(
        FrameCase{"arrows by a cell at full size", 128, 46,
                  joined({extendedKey(scanRight), extendedKey(scanDown), extendedKey(scanDown)}), 1,
                  2},
        FrameCase{"arrows by a block of 2 x 2", 80, 25,
                  joined({extendedKey(scanRight), extendedKey(scanDown)}), 2, 2},
        FrameCase{"page and tab keys as in the window", 80, 25,
                  joined({extendedKey(scanPgDn), {keyTab}}), 16, 8},
        FrameCase{"up and left stop at the map's corner", 80, 25,
                  joined({extendedKey(scanUp), extendedKey(scanLeft), extendedKey(scanShiftTab),
                          extendedKey(scanPgUp)}),
                  0, 0},
        FrameCase{"down and right stop at the origin's last values", 128, 46,
                  joined({repeated(extendedKey(scanPgDn), 10), repeated({keyTab}, 4)}),
                  maxOriginColumn, maxOriginRow},
        FrameCase{"keys without a move leave the frame", 80, 25, {'L', 'P', ' '}, 0, 0},
        FrameCase{"a click centres it on the cell",
                  128,
                  46,
                  {mouseEntry(MouseAction::press, 20, 60)},
                  20,
                  31},
        FrameCase{"a click near the corner keeps it on the map",
                  80,
                  25,
                  {mouseEntry(MouseAction::press, 22, 63)},
                  maxOriginColumn,
                  maxOriginRow},
        FrameCase{"a click on the line of help is nowhere",
                  80,
                  25,
                  {mouseEntry(MouseAction::press, 24, 10)},
                  0,
                  0}),
    test_support::caseName<FrameCase>);

TEST_F(OverviewTest, TheMarksShow) {
  fakeTerminalSize(128, 46);
  fakeFile(levelName, levelBytes({}));
  fakeFileIn("orig", levelName, levelBytes({{at(30, 100), yellowOnBlue + 1}}));
  // Half lit glyphs, so that a mark's background shows.
  options.glyphInk = nullptr;
  options.compareFolder = "orig";
  run({'O'});
  EXPECT_EQ(fakeOverviewCell(15, 100).upper, overviewCellColour(viewer, 30, 100));
  EXPECT_NE(fakeOverviewCell(15, 100).upper, fakeOverviewCell(15, 101).upper);
}

TEST_F(OverviewTest, ASaveOfTheFollowedLevelShowsWhileItIsOpen) {
  fakeTerminalSize(128, 46);
  fakeFile(levelName, levelBytes({}));
  fakeQueueSave(levelName, levelBytes({{at(40, 100), redOnBlack}}));
  options.follow = true;
  run({'O', saved});
  ASSERT_TRUE(fakeOverviewShown());
  EXPECT_EQ(viewer.levelMap[40][100], redOnBlack);
  EXPECT_NE(viewer.marks[40][100], 0);
  EXPECT_EQ(fakeOverviewCell(20, 100).upper, overviewCellColour(viewer, 40, 100));
  EXPECT_NE(fakeOverviewCell(20, 100).upper, fakeOverviewCell(20, 101).upper);
}

// The terminal grows while the overview is open: it is laid out again for the new size.
void growTerminal() {
  if (fakeFlickerPolls() == 3) fakeTerminalSize(128, 46);
}

TEST_F(OverviewTest, AResizeRedrawsIt) {
  fakeFile(levelName, levelBytes({{at(88, 127), redOnBlack}}));
  fakeOnKeyWait(growTerminal);
  run({'O', idle, idle, idle});
  ASSERT_TRUE(fakeOverviewShown());
  EXPECT_EQ(fakeOverviewCell(44, 127).upper, foregroundOfCell(redOnBlack));
  EXPECT_EQ(fakeOverviewCell(45, 0).text, 'A');
}

}  // namespace
