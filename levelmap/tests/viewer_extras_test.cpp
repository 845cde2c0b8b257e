// What the command line adds to the viewer, on the in-memory console: a followed level loaded
// again with its view kept and its changes marked, row 24 with the cursor's raw cell and the
// notices, and the cells that differ from another copy of the level.
#include <gtest/gtest.h>

#include <cstring>

#include "case_name.h"
#include "fake_platform.h"
#include "key_script.h"
#include "level_map.h"
#include "screen_memory.h"
#include "test_levels.h"
#include "viewer.h"

namespace {

// The tests' own viewer, started afresh by each test.
Viewer viewer;

constexpr int statusRow = 23;
constexpr int infoRow = 24;
constexpr int lastTextColumn = 74;  // the status line's last column
constexpr char levelName[] = "worldal1.vt1";
constexpr char otherFolder[] = "orig";

// The plain level's cells are drawn as stored.
constexpr ScreenCell plainGlyph = plainCell;

ScreenCell windowCell(int windowRow, int windowColumn) {
  return screenMemory.cells[windowRow][windowColumn];
}

// Text right-aligned at the status line's end, the rest of row 24 blank.
std::string rightAligned(const std::string& text) {
  return std::string(69 - text.size(), ' ') + text;
}

ViewerOptions following() {
  return {true, false, nullptr, "."};
}

class ExtrasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fakeReset();
    startViewer(viewer, {});
  }

  // Start-up and the given keys; the run stops when the keys run out, as a user's pause would.
  void runUntilKeysEnd(const ViewerOptions& extras, const std::vector<int>& keys) {
    startViewer(viewer, extras);
    fakeKeys(keys);
    EXPECT_THROW(runViewer(viewer), KeysRanOut);
  }

  // More keys for the viewer that is running.
  void goOn(const std::vector<int>& keys) {
    fakeKeys(keys);
    EXPECT_THROW(commandLoop(viewer), KeysRanOut);
  }

  // Every window cell but the listed ones, of the map at origin (0, 0), shows the plain glyph.
  void expectPlainBut(const std::vector<std::pair<int, ScreenCell>>& others) {
    for (int r = 0; r < windowRows; ++r)
      for (int c = 0; c < windowColumns; ++c) {
        ScreenCell wanted = plainGlyph;
        for (const auto& [index, look] : others)
          if (index == at(r, c)) wanted = look;
        ASSERT_EQ(windowCell(r, c), wanted) << "window row " << r << ", column " << c;
      }
  }
};

TEST_F(ExtrasTest, WithoutExtrasRow24StaysBlankAndNoFileIsFollowed) {
  fakeFile(levelName, levelBytes({}));
  fakeQueueSave(levelName, levelBytes({{at(10, 40), 0x0C42}}));
  runUntilKeysEnd({false, false, nullptr, "."}, {saved, idle});
  for (int column = 1; column <= screenColumns; ++column)
    ASSERT_EQ(screenMemory.cells[infoRow - 1][column - 1], 0x1F20) << column;
  EXPECT_TRUE(fakeFollowed().empty());
  expectPlainBut({});
}

TEST_F(ExtrasTest, ASaveKeepsTheViewAndMarksTheChangedCellsUntilC) {
  fakeFile(levelName, levelBytes({}));
  fakeQueueSave(levelName, levelBytes({{at(10, 40), 0x0C42}, {at(0, 0), 0x0000}}));
  runUntilKeysEnd(following(), joined({extendedKey(scanRight), extendedKey(scanDown), {saved}}));
  EXPECT_EQ(fakeFollowed(), std::vector<std::string>{"./worldal1.vt1"});
  // Red on black swapped; a blank, whose colours cannot swap, black on grey.
  expectPlainBut({{at(10, 40), 0x4042}, {at(0, 0), 0x7020}});
  EXPECT_EQ(viewer.mapView.cursorColumn, 41);
  EXPECT_EQ(viewer.mapView.cursorRow, 11);
  EXPECT_EQ(fakeRowText(statusRow, 58, lastTextColumn), "Position: 041, 11");
  EXPECT_EQ(fakeInfoRowText(), rightAligned("2 changed"));

  // Moves, clicks and other keys keep them; C takes them off.
  goOn(joined({{'x'}, extendedKey(scanLeft), {mouseEntry(MouseAction::press, 3, 3)}}));
  expectPlainBut({{at(10, 40), 0x4042}, {at(0, 0), 0x7020}});
  goOn({'c'});
  expectPlainBut({{at(10, 40), 0x0C42}, {at(0, 0), 0x0020}});
  EXPECT_EQ(fakeInfoRowText(), std::string(69, ' '));
}

TEST_F(ExtrasTest, MarksAddUpOverSavesWithoutAKey) {
  fakeFile(levelName, levelBytes({}));
  fakeQueueSave(levelName, levelBytes({{at(1, 1), 0x0C42}}));
  fakeQueueSave(levelName, levelBytes({{at(1, 1), 0x0C42}, {at(2, 2), 0x0C43}}));
  // The third save puts the first cell back: it has still changed since the last key.
  fakeQueueSave(levelName, levelBytes({{at(2, 2), 0x0C43}}));
  runUntilKeysEnd(following(), {saved, idle, saved, saved});
  expectPlainBut({{at(1, 1), 0x6141}, {at(2, 2), 0x4043}});
}

TEST_F(ExtrasTest, ARemovedFileLeavesTheMapAndRow24WaitsUntilItComesBack) {
  fakeFile(levelName, levelBytes({{at(3, 3), 0x0C42}}));
  fakeQueueRemoval(levelName);
  fakeQueueSave(levelName, levelBytes({{at(4, 4), 0x0C42}}));
  runUntilKeysEnd(following(), {saved});
  expectPlainBut({{at(3, 3), 0x0C42}});
  EXPECT_EQ(fakeInfoRowText(), rightAligned("waiting for the file"));

  goOn({saved});
  expectPlainBut({{at(3, 3), 0x6141}, {at(4, 4), 0x4042}});
  EXPECT_EQ(fakeInfoRowText(), rightAligned("2 changed"));
}

TEST_F(ExtrasTest, ALevelMissingAtTheStartShowsAsLoadedAfreshWhenItComes) {
  fakeQueueSave(levelName, levelBytes({}));
  runUntilKeysEnd(following(), {idle});
  EXPECT_EQ(fakeInfoRowText(), rightAligned("waiting for the file"));
  EXPECT_EQ(windowCell(0, 0), 0x0020);

  goOn({saved});
  expectPlainBut({});
  EXPECT_EQ(viewer.mapView.cursorColumn, 40);
  EXPECT_EQ(viewer.mapView.cursorRow, 10);
}

TEST_F(ExtrasTest, AfterTheLevelPromptTheNewLevelIsFollowedAndItsViewStartsAfresh) {
  fakeFile(levelName, levelBytes({}));
  fakeFile("worldal1.vt2", levelBytes({{at(0, 0), 0x0C42}}));
  fakeQueueSave("worldal1.vt2", levelBytes({}));
  runUntilKeysEnd(following(), joined({extendedKey(scanRight), {'L', '2', '1', saved}}));
  EXPECT_EQ(fakeFollowed(), (std::vector<std::string>{"./worldal1.vt1", "./worldal1.vt2"}));
  EXPECT_EQ(viewer.mapView.cursorColumn, 40);
  expectPlainBut({{at(0, 0), 0x6141}});
}

TEST_F(ExtrasTest, WithoutInotifyRow24SaysTheFileIsPolled) {
  fakeFile(levelName, levelBytes({}));
  fakeWatchMode(LevelWatch::polling);
  runUntilKeysEnd(following(), {});
  EXPECT_EQ(fakeInfoRowText(), rightAligned("no inotify: polling"));
}

struct InspectCase {
  MapCell value;  // at the cell the keys lead to
  int mapRow;
  int mapColumn;
  std::vector<int> keys;
  const char* shown;
  const char* what;
};

class Inspect : public ExtrasTest, public ::testing::WithParamInterface<InspectCase> {};

TEST_P(Inspect, Row24ShowsTheCursorCellsValueKindHighByteAndOffset) {
  const InspectCase& p = GetParam();
  fakeFile(levelName, levelBytes({{at(p.mapRow, p.mapColumn), p.value}}));
  runUntilKeysEnd({false, true, nullptr, "."}, p.keys);
  EXPECT_EQ(viewer.mapView.originRow + viewer.mapView.cursorRow, p.mapRow);
  EXPECT_EQ(viewer.mapView.originColumn + viewer.mapView.cursorColumn, p.mapColumn);
  EXPECT_EQ(fakeInfoRowText(), p.shown + std::string(69 - std::strlen(p.shown), ' '));
  for (int column = 1; column <= screenColumns; ++column)
    ASSERT_EQ(screenMemory.cells[infoRow - 1][column - 1] >> 8, 0x1F) << column;
  // The text cursor rests after the status line, as without row 24.
  EXPECT_EQ(screenMemory.cursorRow, statusRow);
  EXPECT_EQ(screenMemory.cursorColumn, lastTextColumn + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cells, Inspect,
    ::testing::Values(
        // (10 * 128 + 40) * 2 = 0x0A50; (89 * 128 + 127) * 2 = 0x59FE, the last cell.
        InspectCase{0x5AC3, 10, 40, {}, "Cell 5AC3 kind C3 high 5A offset 0A50", "start cell"},
        InspectCase{0x1A30, 10, 41, extendedKey(scanRight), "Cell 1A30 kind 30 high 1A offset 0A52",
                    "a detail one column on"},
        InspectCase{0x0000, 89, 127,
                    joined({repeated(extendedKey(scanPgDn), 12),
                            repeated(extendedKey(scanDown), 10), repeated({keyTab}, 6)}),
                    "Cell 0000 kind 00 high 00 offset 59FE", "the last cell"},
        InspectCase{
            0xFFFF, 0, 0,
            joined({repeated(extendedKey(scanUp), 10), repeated(extendedKey(scanLeft), 40)}),
            "Cell FFFF kind FF high FF offset 0000", "the first cell"}),
    test_support::caseName<InspectCase>);

TEST_F(ExtrasTest, ComparedCellsAreMarkedAndCountedAndFollowTheFile) {
  fakeFileIn(otherFolder, levelName, levelBytes({}));
  fakeFile(levelName, levelBytes({{at(0, 0), 0x0C42}, {at(0, 1), 0x0C43}, {at(5, 5), 0x0000}}));
  runUntilKeysEnd({false, false, otherFolder, "."}, {});
  // The glyph and its foreground kept, on red; on magenta where the glyph is red already.
  expectPlainBut({{at(0, 0), 0x5C42}, {at(0, 1), 0x5C43}, {at(5, 5), 0x4020}});
  EXPECT_EQ(fakeInfoRowText(), rightAligned("3 differ"));

  // With --follow the marks follow the file; a cell both changed and different has the
  // change's mark on top.
  startViewer(viewer, {});
  fakeReset();
  fakeFileIn(otherFolder, levelName, levelBytes({}));
  fakeFile(levelName, levelBytes({{at(0, 0), 0x0C42}, {at(0, 1), 0x0C43}}));
  fakeQueueSave(levelName, levelBytes({{at(0, 1), 0x0C44}}));
  runUntilKeysEnd({true, false, otherFolder, "."}, {saved});
  expectPlainBut({{at(0, 0), 0x6141}, {at(0, 1), 0x4544}});
  EXPECT_EQ(fakeInfoRowText(), rightAligned("1 differs \xB3 2 changed"));
  // C leaves the compare marks, which follow the files.
  goOn({'x', 'C'});
  expectPlainBut({{at(0, 1), 0x5C44}});
}

TEST_F(ExtrasTest, ALevelTheOtherFolderLacksMarksNothingAndSaysSo) {
  fakeFile(levelName, levelBytes({{at(0, 0), 0x0C42}}));
  fakeFile("worldal1.vt2", levelBytes({{at(0, 0), 0x0C42}}));
  fakeFileIn(otherFolder, "worldal1.vt2", levelBytes({}));
  runUntilKeysEnd({false, false, otherFolder, "."}, {});
  expectPlainBut({{at(0, 0), 0x0C42}});
  EXPECT_EQ(fakeInfoRowText(), rightAligned("not in orig"));
  goOn({'L', '2', '1'});
  expectPlainBut({{at(0, 0), 0x5C42}});
  EXPECT_EQ(fakeInfoRowText(), rightAligned("1 differs"));
}

struct CompareLook {
  MapCell value;
  ScreenCell marked;
  const char* what;
};

class CompareMark : public ExtrasTest, public ::testing::WithParamInterface<CompareLook> {};

TEST_P(CompareMark, KeepsTheGlyphOnABackgroundOfItsOwn) {
  fakeFileIn(otherFolder, levelName, levelBytes({}));
  fakeFile(levelName, levelBytes({{at(0, 0), GetParam().value}}));
  runUntilKeysEnd({false, false, otherFolder, "."}, {});
  EXPECT_EQ(windowCell(0, 0), GetParam().marked);
}

INSTANTIATE_TEST_SUITE_P(Looks, CompareMark,
                         ::testing::Values(CompareLook{0x0E41, 0x4E41, "yellow on black on red"},
                                           CompareLook{0x0C41, 0x5C41, "red on black on magenta"},
                                           CompareLook{0x4F41, 0x5F41, "white on red on magenta"},
                                           CompareLook{0x5441, 0x6441, "red on magenta on brown"},
                                           CompareLook{0x8E41, 0xCE41, "blinking stays blinking"},
                                           CompareLook{0x0000, 0x4020, "a dark blank"}),
                         test_support::caseName<CompareLook>);

// A short file: the cells it held show their values, the rest no value, and row 24 tells how
// much the file held.
TEST_F(ExtrasTest, ACellPastTheEndOfAShortFileHasNoValue) {
  std::vector<std::uint8_t> bytes = levelBytes({{at(10, 39), 0x5AC3}});
  bytes.resize(2 * (10 * 128 + 40));  // up to the start cell, 0x0A50
  fakeFile(levelName, bytes);
  runUntilKeysEnd({false, true, nullptr, "."}, {});
  const std::string past = "Cell past the file's end, offset 0A50";
  const std::string holds = "file holds 2640 of 23040 bytes";
  EXPECT_EQ(fakeInfoRowText(), past + std::string(69 - past.size() - holds.size(), ' ') + holds);
  goOn(extendedKey(scanLeft));
  const std::string held = "Cell 5AC3 kind C3 high 5A offset 0A4E";
  EXPECT_EQ(fakeInfoRowText(), held + std::string(69 - held.size() - holds.size(), ' ') + holds);
}

TEST_F(ExtrasTest, NoticesThatDoNotFitBesideTheCellGiveWayByRank) {
  // Nothing to load on either side and no inotify: three notices.
  fakeWatchMode(LevelWatch::polling);
  runUntilKeysEnd({true, false, otherFolder, "."}, {});
  EXPECT_EQ(fakeInfoRowText(),
            rightAligned("waiting for the file \xB3 no inotify: polling \xB3 not in orig"));
  startViewer(viewer, {});
  fakeReset();
  fakeWatchMode(LevelWatch::polling);
  runUntilKeysEnd({true, true, otherFolder, "."}, {});
  // A level never read has no cell to show, only why.
  const std::string cell = "worldal1.vt1: No such file or directory";
  EXPECT_EQ(fakeInfoRowText(),
            cell + std::string(69 - cell.size() - 20, ' ') + "waiting for the file");
}

}  // namespace
