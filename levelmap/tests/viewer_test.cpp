// The viewer's screen, its flickering cursor, key normalisation, the level prompt and Esc,
// run on the in-memory console.
#include <gtest/gtest.h>

#include <set>

#include "../level_map.h"
#include "../screen_memory.h"
#include "../viewer.h"
#include "case_name.h"
#include "fake_platform.h"

namespace {

constexpr std::size_t fullLength = 2 * mapRows * mapColumns;
constexpr int extended = 0;  // the code before a scan code
constexpr int esc = 27;

const std::string statusAtStart =
    "Episode: 1    Level: 1                              Position: 040, 10";

ScreenCell cellAt(int row, int column) {
  return screenMemory.cells[row - 1][column - 1];
}

// A level whose cell at map row r, column c is the letter 'A' + (r + c) % 26 in attribute r % 16.
std::vector<std::uint8_t> letterLevel() {
  std::vector<std::uint8_t> bytes;
  for (int r = 0; r < mapRows; ++r)
    for (int c = 0; c < mapColumns; ++c) {
      bytes.push_back(static_cast<std::uint8_t>(r % 16));
      bytes.push_back(static_cast<std::uint8_t>('A' + (r + c) % 26));
    }
  return bytes;
}

ScreenCell letterCell(int mapRow, int mapColumn) {
  return static_cast<ScreenCell>((mapRow % 16) << 8 | ('A' + (mapRow + mapColumn) % 26));
}

class ViewerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fakeReset();
    resetViewer();
  }

  // The whole run, start-up to Esc; a run whose keys end without Esc fails the test.
  void run(const std::vector<int>& keys) {
    fakeKeys(keys);
    try {
      runViewer();
    } catch (const KeysRanOut&) {
      FAIL() << "the viewer was still waiting for keys";
    }
  }

  // Start-up and the given keys; the run stops when the keys run out, as a user's pause would.
  void runUntilKeysEnd(const std::vector<int>& keys) {
    fakeKeys(keys);
    EXPECT_THROW(runViewer(), KeysRanOut);
  }

  void expectWindowShows(int originRow, int originColumn) {
    for (int r = 0; r < windowRows; ++r)
      for (int c = 0; c < windowColumns; ++c)
        ASSERT_EQ(screenMemory.cells[r][c], letterCell(originRow + r, originColumn + c))
            << r << "," << c;
  }
};

TEST_F(ViewerTest, StartUpShowsTitleStatusHelpAndTheLevel) {
  fakeFile("worldal1.vt1", letterLevel());
  runUntilKeysEnd({});
  EXPECT_EQ(fakeRowText(21, 6, 33), "Vorn Tasil Level Mapper V1.0");
  EXPECT_EQ(fakeRowText(23, 6, 74), statusAtStart);
  EXPECT_EQ(
      fakeRowText(25, 6, 74),
      "Esc = Quit \xB3 \x18 \x19 \x1A \x1B PgUp PgDn --> <-- \xB3 L = Select Level \xB3 P = Print");
  for (int row = 21; row <= 25; ++row)
    for (int column = 1; column <= 80; ++column) {
      ASSERT_EQ(cellAt(row, column) >> 8, 0x1F) << "row " << row << " column " << column;
      const bool text = (row == 21 && column >= 6 && column <= 33) ||
                        ((row == 23 || row == 25) && column >= 6 && column <= 74);
      if (!text) {
        ASSERT_EQ(cellAt(row, column) & 0xFF, ' ') << "row " << row << " column " << column;
      }
    }
  expectWindowShows(0, 0);
  EXPECT_EQ(screenMemory.cursorColumn, 75);
  EXPECT_EQ(screenMemory.cursorRow, 23);
  EXPECT_EQ(screenMemory.segment, 0xB800u);
}

TEST_F(ViewerTest, StartUpWithoutALevelFileShowsABlackWindowAtTheOrigin) {
  runUntilKeysEnd({});
  for (int r = 0; r < windowRows; ++r)
    for (int c = 0; c < windowColumns; ++c) ASSERT_EQ(screenMemory.cells[r][c], 0x0020);
  EXPECT_EQ(fakeRowText(23, 6, 74),
            "Episode: 1    Level: 1                              Position: 000, 00");
}

TEST_F(ViewerTest, FlickerCyclesTheCursorCellThroughFourDarkBackgrounds) {
  fakeFile("worldal1.vt1", letterLevel());
  runUntilKeysEnd({idle, idle});
  EXPECT_EQ(screenMemory.cells[10][40], letterCell(10, 40))
      << "the cell is restored after each cycle";
  EXPECT_EQ(fakeFlickerPolls(), 3);

  // One cycle by itself: five writes, the last one the cell as it was.
  const int before = fakeCellWrites();
  flickerCursor();
  EXPECT_EQ(fakeCellWrites() - before, 5);
  EXPECT_EQ(screenMemory.cells[10][40], letterCell(10, 40));
}

TEST_F(ViewerTest, FlickerShowsBlackBlueGreenCyanThenTheCellItself) {
  screenMemory.cells[3][7] = 0x4E41;
  viewer.mapView = {0, 0, 7, 3};
  fakeWatchCell(3, 7);
  flickerCursor();
  EXPECT_EQ(fakeWatchedLooks(), (std::vector<ScreenCell>{0x0041, 0x1041, 0x2041, 0x3041, 0x4E41}));
}

struct KeyCase {
  std::vector<int> raw;
  int keyCode;
  const char* what;
  friend void PrintTo(const KeyCase& c, std::ostream* out) { *out << c.what; }
};

class ReadKeyCode : public ViewerTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(ReadKeyCode, NormalisesTheRawKey) {
  fakeKeys(GetParam().raw);
  EXPECT_EQ(readKeyCode(), GetParam().keyCode) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Keys, ReadKeyCode,
    ::testing::Values(
        KeyCase{{'L'}, 76, "L"}, KeyCase{{'l'}, 76, "l upper-cased"}, KeyCase{{'a'}, 65, "a"},
        KeyCase{{'z'}, 90, "z"}, KeyCase{{'{'}, 123, "past z"}, KeyCase{{'`'}, 96, "before a"},
        KeyCase{{esc}, 27, "Esc"}, KeyCase{{9}, 9, "Tab"}, KeyCase{{127}, 127, "DEL"},
        KeyCase{{128}, -128, "code 128"}, KeyCase{{175}, -81, "code 175 as PgDn"},
        KeyCase{{255}, -1, "code 255"}, KeyCase{{extended, 72}, -72, "Up"},
        KeyCase{{extended, 81}, -81, "PgDn"}, KeyCase{{extended, 15}, -15, "Shift+Tab"},
        KeyCase{{extended, 59}, -59, "F1"}, KeyCase{{extended, 0}, 0, "scan code 0"},
        KeyCase{{extended, 148}, 76, "scan 148 as L"},
        KeyCase{{extended, 144}, 80, "scan 144 as P"}, KeyCase{{extended, 128}, -128, "scan 128"},
        KeyCase{{extended, 129}, 127, "scan 129"}, KeyCase{{extended, 255}, 1, "scan 255"},
        KeyCase{{extended, 159}, 65, "scan 159 gives a, upper-cased"},
        KeyCase{{extended, 134}, 90, "scan 134 gives z, upper-cased"}),
    caseName<KeyCase>);

TEST_F(ViewerTest, UnknownKeysOnlyRepaintTheWindowAndStatus) {
  fakeFile("worldal1.vt1", letterLevel());
  runUntilKeysEnd({'x', extended, 59});
  expectWindowShows(0, 0);
  EXPECT_EQ(fakeRowText(23, 6, 74), statusAtStart);
  // Start-up paints 2,000 cleared cells plus the texts and the window; every key adds a full
  // window and a status line, whatever the key.
  const int perKey = windowRows * windowColumns + 69 + 5;
  fakeReset();
  resetViewer();
  fakeFile("worldal1.vt1", letterLevel());
  runUntilKeysEnd({});
  const int withoutKeys = fakeCellWrites();
  fakeReset();
  resetViewer();
  fakeFile("worldal1.vt1", letterLevel());
  runUntilKeysEnd({'x', 'y'});
  EXPECT_EQ(fakeCellWrites() - withoutKeys, 2 * perKey);
}

TEST_F(ViewerTest, EscClearsTheScreenInWhiteOnBlueAndEndsTheLoop) {
  fakeFile("worldal1.vt1", letterLevel());
  run({'x', esc});
  for (int r = 1; r <= 25; ++r)
    for (int c = 1; c <= 80; ++c) ASSERT_EQ(cellAt(r, c), 0x1F20) << r << "," << c;
  EXPECT_EQ(screenMemory.cursorColumn, 1);
  EXPECT_EQ(screenMemory.cursorRow, 1);
}

TEST_F(ViewerTest, CommandTableHoldsEachKeyValueOnce) {
  std::set<int> values;
  for (int i = 0; i < commandCount; ++i)
    EXPECT_TRUE(values.insert(commandTable[i].keyValue).second);
  EXPECT_TRUE(values.count(27));
  EXPECT_TRUE(values.count(76));
}

struct PromptCase {
  std::vector<int> keys;  // after L
  char episode;
  char level;
  const char* fileName;
  const char* what;
  friend void PrintTo(const PromptCase& c, std::ostream* out) { *out << c.what; }
};

class LevelPrompt : public ViewerTest, public ::testing::WithParamInterface<PromptCase> {};

TEST_P(LevelPrompt, AcceptsOnlyEpisodesAndLevelsAndAlwaysReloads) {
  const PromptCase& p = GetParam();
  std::vector<int> keys = {'L'};
  keys.insert(keys.end(), p.keys.begin(), p.keys.end());
  runUntilKeysEnd(keys);
  EXPECT_EQ(viewer.levelId.episode, p.episode) << p.what;
  EXPECT_EQ(viewer.levelId.level, p.level) << p.what;
  EXPECT_STREQ(viewer.levelFileName, p.fileName) << p.what;
  EXPECT_EQ(fakeRowText(23, 15, 15), std::string(1, p.episode)) << p.what;
  EXPECT_EQ(fakeRowText(23, 27, 27), std::string(1, p.level)) << p.what;
  ASSERT_EQ(fakeFilesOpened().size(), 2u) << p.what;
  EXPECT_EQ(fakeFilesOpened().back(), p.fileName) << p.what;
}

INSTANTIATE_TEST_SUITE_P(
    Keys, LevelPrompt,
    ::testing::Values(
        PromptCase{{'2', 'C'}, '2', 'C', "worldalC.vt2", "2 C"},
        PromptCase{{'3', 'b'}, '3', 'B', "worldalB.vt3", "lower-case b"},
        PromptCase{{'1', '9'}, '1', '9', "worldal9.vt1", "1 9"},
        PromptCase{{'0', '4'}, '1', '4', "worldal4.vt1", "episode 0 refused"},
        PromptCase{{'4', 'a'}, '1', 'A', "worldalA.vt1", "episode 4 refused"},
        PromptCase{{'D', 'D'}, '1', '1', "worldal1.vt1", "D refused twice"},
        PromptCase{{esc, '0'}, '1', '1', "worldal1.vt1", "Esc and 0 refused"},
        PromptCase{{'2', 'd'}, '2', '1', "worldal1.vt2", "level d refused"},
        PromptCase{{extended, 49, extended, 65}, '1', 'A', "worldalA.vt1", "scan 49, F7"},
        PromptCase{{'2', extended, 66}, '2', 'B', "worldalB.vt2", "F8"},
        PromptCase{{'3', extended, 67}, '3', 'C', "worldalC.vt3", "F9"},
        PromptCase{{extended, 72, extended, 80}, '1', '1', "worldal1.vt1", "arrows refused"}),
    caseName<PromptCase>);

TEST_F(ViewerTest, LowerCaseLOpensThePromptToo) {
  runUntilKeysEnd({'l', '2', '5'});
  EXPECT_EQ(viewer.levelId.episode, '2');
  EXPECT_EQ(viewer.levelId.level, '5');
}

TEST_F(ViewerTest, PromptPutsTheTextCursorOnEachCharacterInTurn) {
  fakeKeys({'L'});
  EXPECT_THROW(runViewer(), KeysRanOut);
  EXPECT_EQ(screenMemory.cursorColumn, 15);
  EXPECT_EQ(screenMemory.cursorRow, 23);
  fakeReset();
  resetViewer();
  fakeKeys({'L', '2'});
  EXPECT_THROW(runViewer(), KeysRanOut);
  EXPECT_EQ(screenMemory.cursorColumn, 27);
  EXPECT_EQ(fakeRowText(23, 15, 15), "2");
}

TEST_F(ViewerTest, PromptWithTwoRefusedKeysReloadsAndResetsTheView) {
  fakeFile("worldal1.vt1", letterLevel());
  fakeKeys({'L', 'x', 'y'});
  setUpScreen();
  loadLevel();
  viewer.mapView = {10, 20, 30, 5};
  drawWindow();
  EXPECT_THROW(commandLoop(), KeysRanOut);
  EXPECT_EQ(viewer.mapView.originColumn, 0);
  EXPECT_EQ(viewer.mapView.cursorColumn, 40);
  EXPECT_EQ(fakeRowText(23, 6, 74), statusAtStart);
}

TEST_F(ViewerTest, MissingLevelAtThePromptBlacksTheWindowAndKeepsTheCursor) {
  fakeFile("worldal1.vt1", letterLevel());
  fakeKeys({'L', '2', 'C'});
  setUpScreen();
  loadLevel();
  viewer.mapView = {5, 6, 7, 8};
  drawWindow();
  EXPECT_THROW(commandLoop(), KeysRanOut);
  for (int r = 0; r < windowRows; ++r)
    for (int c = 0; c < windowColumns; ++c) ASSERT_EQ(screenMemory.cells[r][c], 0x0020);
  EXPECT_EQ(viewer.mapView.originColumn, 5);
  EXPECT_EQ(viewer.mapView.cursorRow, 8);
  EXPECT_EQ(fakeRowText(23, 6, 74),
            "Episode: 2    Level: C                              Position: 012, 14");
}

// Text output: control codes act, every other code draws, the screen wraps and scrolls.
TEST_F(ViewerTest, TextOutputDrawsArrowsAndActsOnlyOnFourCodes) {
  setTextAttribute(0x1F);
  clearScreen();
  moveTextCursor(1, 1);
  writeFormatted("%c%c%c%c%c", 24, 25, 26, 27, 179);
  EXPECT_EQ(fakeRowText(1, 1, 5), "\x18\x19\x1A\x1B\xB3");
  EXPECT_EQ(screenMemory.cursorColumn, 6);
  writeFormatted("ab\bc\rd");
  EXPECT_EQ(fakeRowText(1, 1, 8),
            "d\x19\x1A\x1B\xB3"
            "ac ");
  writeFormatted("\n");
  EXPECT_EQ(screenMemory.cursorRow, 2);
  EXPECT_EQ(screenMemory.cursorColumn, 2);
}

TEST_F(ViewerTest, TextEndingAtColumn74OfTheLastRowNeitherWrapsNorScrolls) {
  setTextAttribute(0x1F);
  clearScreen();
  screenMemory.cells[0][0] = 0x1F41;
  moveTextCursor(6, 25);
  writeFormatted("%s", std::string(69, 'x').c_str());
  EXPECT_EQ(screenMemory.cursorColumn, 75);
  EXPECT_EQ(screenMemory.cursorRow, 25);
  EXPECT_EQ(screenMemory.cells[0][0], 0x1F41) << "nothing scrolled";
  writeFormatted("%s", std::string(6, 'y').c_str());
  EXPECT_EQ(screenMemory.cursorColumn, 1);
  EXPECT_EQ(screenMemory.cells[24][79] & 0xFF, ' ') << "a write past column 80 of row 25 scrolls";
  EXPECT_EQ(screenMemory.cells[23][79] & 0xFF, 'y');
}

TEST_F(ViewerTest, CellAccessOffTheScreenIsIgnored) {
  writeCell(25, 0, 0x4141);
  writeCell(0, 80, 0x4141);
  writeCell(-1, 0, 0x4141);
  EXPECT_EQ(readCell(25, 0), 0);
  moveTextCursor(81, 1);
  moveTextCursor(1, 0);
  EXPECT_EQ(screenMemory.cursorColumn, 1);
  EXPECT_EQ(screenMemory.cursorRow, 1);
}

}  // namespace
