// The printout: its bytes, its independence from the window, and a printer that fails.
#include <gtest/gtest.h>

#include <cstring>

#include "fake_platform.h"
#include "key_script.h"
#include "level_map.h"
#include "printout.h"
#include "screen_memory.h"
#include "viewer.h"

namespace {

// The tests' own viewer, started afresh by each test.
Viewer viewer;

constexpr char headerBeforeEpisode[] = "Vorn Tasil Map:  Episode ";
constexpr char headerBeforeLevel[] = "   Level ";
// sizeof counts the closing NUL, so subtracting 1 gives the header text's length, which is the
// index of the episode character: 25.
constexpr std::size_t episodeAt = sizeof headerBeforeEpisode - 1;
// The level character follows the episode character and the 9 characters of headerBeforeLevel: 25
// + 1 + 9 = 35.
constexpr std::size_t levelAt = episodeAt + 1 + sizeof headerBeforeLevel - 1;
constexpr std::size_t headerLength = levelAt + 1 + 3;  // CR LF LF after the level
constexpr std::size_t lineLength = mapColumns + 2;     // CR LF after each map row
// The header's 39 bytes, 90 lines of 128 glyphs plus CR LF, and the form feed: 39 + 90 * 130 + 1 =
// 11740, which the static_assert pins.
constexpr std::size_t printoutLength = headerLength + mapRows * lineLength + 1;  // and a form feed
static_assert(printoutLength == 11740);

// Every kind of cell somewhere: cell (r, c) holds the value r * 128 + c, shifted so that the
// detail and coloured kinds and the control-code glyphs (1, 21, 24, 25) all occur.
MapCell craftedCell(int r, int c) {
  // Multiplying by 37 spreads neighbouring cells over different high and low bytes: (0, 1) gives
  // 37, 0x0025, and (1, 0) gives 128 * 37 + 1 = 4737, 0x1281.
  return static_cast<MapCell>((r * 128 + c) * 37 + r);
}

std::vector<std::uint8_t> craftedLevel() {
  std::vector<std::uint8_t> bytes;
  for (int r = 0; r < mapRows; ++r)
    for (int c = 0; c < mapColumns; ++c) {
      bytes.push_back(static_cast<std::uint8_t>(craftedCell(r, c) >> 8));
      bytes.push_back(static_cast<std::uint8_t>(craftedCell(r, c)));
    }
  return bytes;
}

class PrintoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The fake platform is cleared before the level file is added; tests call SetUp again to start
    // a second run from this same state.
    fakeReset();
    startViewer(viewer, {});
    fakeFile("worldal1.vt1", craftedLevel());
  }

  void runKeys(const std::vector<int>& keys) {
    fakeKeys(keys);
    // No key given here ends the viewer, so each run stops with KeysRanOut once the queued keys
    // are used up.
    EXPECT_THROW(runViewer(viewer), KeysRanOut);
  }

  // Builds the printout apart from the viewer: the header, one line per map row of each crafted
  // cell's glyph low byte (or spaces when blank), then a form feed.
  static std::vector<std::uint8_t> expectedPrintout(char episode, char level, bool blank) {
    std::vector<std::uint8_t> bytes;
    const std::string header =
        std::string(headerBeforeEpisode) + episode + headerBeforeLevel + level + "\r\n\n";
    bytes.insert(bytes.end(), header.begin(), header.end());
    for (int r = 0; r < mapRows; ++r) {
      for (int c = 0; c < mapColumns; ++c)
        bytes.push_back(blank ? ' '
                              : static_cast<std::uint8_t>(cellGlyph(craftedCell(r, c)) & 0xFF));
      bytes.push_back('\r');
      bytes.push_back('\n');
    }
    bytes.push_back('\f');
    return bytes;
  }
};

TEST_F(PrintoutTest, HoldsTheHeaderNinetyMapLinesAndAFormFeed) {
  runKeys({'P'});
  const std::vector<std::uint8_t>& out = fakePrinted();
  ASSERT_EQ(out.size(), printoutLength);
  EXPECT_EQ(std::string(out.begin(), out.begin() + headerLength),
            "Vorn Tasil Map:  Episode 1   Level 1\r\n\n");
  for (int r = 0; r < mapRows; ++r) {
    const std::size_t line = headerLength + lineLength * r;
    for (int c = 0; c < mapColumns; ++c) {
      const std::uint8_t printed = out[line + c];
      ASSERT_EQ(printed, cellGlyph(craftedCell(r, c)) & 0xFF) << r << "," << c;
      // Besides matching the glyph, no printed map byte may be 0, 10, 12 or 13; the last three are
      // the LF, FF and CR the printout uses for its layout.
      ASSERT_TRUE(printed != 0 && printed != 10 && printed != 12 && printed != 13) << r << "," << c;
    }
    ASSERT_EQ(out[line + mapColumns], '\r');
    ASSERT_EQ(out[line + mapColumns + 1], '\n');
  }
  EXPECT_EQ(out.back(), '\f');
  EXPECT_EQ(fakePrinterFinishes(), 1)
      << "the printout reaches the device before the viewer goes on";
}

TEST_F(PrintoutTest, PassesControlCodeGlyphsAndKindBytesThrough) {
  std::vector<std::uint8_t> bytes(2 * mapRows * mapColumns, 0);
  // Only the first eight cells of map row 0 are set, high byte first, and the rest stay zero, so
  // the first eight bytes after the header are these cells' glyphs.
  const std::uint8_t cells[][2] = {{50, 0x30},   {28, 0x30},   {44, 0x30},   {89, 0x30},
                                   {0x1E, 0x41}, {0x8F, 0xB3}, {0x12, 0x05}, {0x99, 0x30}};
  for (std::size_t i = 0; i < std::size(cells); ++i) {
    bytes[2 * i] = cells[i][0];
    bytes[2 * i + 1] = cells[i][1];
  }
  fakeFile("worldal1.vt1", bytes);
  runKeys({'p'});
  const std::uint8_t expected[] = {1, 21, 24, 25, 'A', 0xB3, ' ', '?'};
  ASSERT_EQ(fakePrinted().size(), printoutLength);
  EXPECT_EQ(std::vector<std::uint8_t>(fakePrinted().begin() + headerLength,
                                      fakePrinted().begin() + headerLength + std::size(expected)),
            std::vector<std::uint8_t>(std::begin(expected), std::end(expected)));
}

TEST_F(PrintoutTest, IsTheSameWhereverTheWindowStands) {
  runKeys({'P'});
  const std::vector<std::uint8_t> atStart = fakePrinted();
  // SetUp restarts the viewer and clears the fake platform, so fakePrinted afterwards holds only
  // the second run's printout.
  SetUp();
  // Ninety right-and-down pairs push the window's origin to its largest column and row, which the
  // next two lines assert.
  runKeys(joined({repeated(joined({extendedKey(scanRight), extendedKey(scanDown)}), 90), {'P'}}));
  ASSERT_EQ(viewer.mapView.originColumn, maxOriginColumn);
  ASSERT_EQ(viewer.mapView.originRow, maxOriginRow);
  EXPECT_EQ(fakePrinted(), atStart);
  EXPECT_EQ(fakePrinted(), expectedPrintout('1', '1', false));
}

TEST_F(PrintoutTest, AfterAMissingLevelTheHeaderNamesItAndTheLinesAreBlank) {
  // No file for level 2C is given, yet the printout keeps its full length, its header names 2C at
  // indexes 25 and 35, and every map line is blank.
  runKeys({'L', '2', 'C', 'P'});
  const std::vector<std::uint8_t>& out = fakePrinted();
  ASSERT_EQ(out.size(), printoutLength);
  EXPECT_EQ(out[episodeAt], '2');
  EXPECT_EQ(out[levelAt], 'C');
  EXPECT_EQ(out, expectedPrintout('2', 'C', true));
}

TEST_F(PrintoutTest, TwoPrintoutsFollowEachOtherWhole) {
  // The second printout must follow the first whole, with its own header and form feed.
  runKeys({'P', 'x', 'P'});
  std::vector<std::uint8_t> twice = expectedPrintout('1', '1', false);
  const std::vector<std::uint8_t> once = twice;
  twice.insert(twice.end(), once.begin(), once.end());
  EXPECT_EQ(fakePrinted(), twice);
  EXPECT_EQ(fakePrinterFinishes(), 2);
}

TEST_F(PrintoutTest, LeavesTheViewAndTheScreenAsTheyWere) {
  const std::vector<int> moves = joined({extendedKey(scanRight), extendedKey(scanDown), {keyTab}});
  runKeys(moves);
  const MapView view = viewer.mapView;
  // The view and the screen are captured after the moves alone; then the same moves are replayed
  // with a failing printer and a P added.
  ScreenMemory before = screenMemory;
  SetUp();
  fakeFailPrinter(true);
  runKeys(joined({moves, {'P'}}));
  EXPECT_TRUE(fakePrinted().empty());
  EXPECT_EQ(fakePrinterFinishes(), 1)
      << "a printer that refuses every write still gets the whole printout";
  EXPECT_EQ(std::memcmp(&viewer.mapView, &view, sizeof view), 0);
  EXPECT_EQ(std::memcmp(screenMemory.cells, before.cells, sizeof before.cells), 0);
  EXPECT_EQ(screenMemory.cursorColumn, before.cursorColumn);
  EXPECT_EQ(screenMemory.cursorRow, before.cursorRow);
}

TEST_F(PrintoutTest, ViewerGoesOnAfterAFailedPrintout) {
  fakeFailPrinter(true);
  // Unlike runKeys, these keys end with Esc, so runViewer returns normally and no KeysRanOut is
  // expected.
  fakeKeys(joined({{'P'}, extendedKey(scanRight), {keyEsc}}));
  runViewer(viewer);
  EXPECT_EQ(screenMemory.cells[0][0], 0x1F20) << "Esc after the printout still ends the viewer";
}

}  // namespace
