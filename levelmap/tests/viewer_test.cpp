// The viewer's screen, its flickering cursor, key normalisation, the level prompt and Esc,
// run on the in-memory console.
#include <gtest/gtest.h>

#include <set>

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

// The text rows under the window, all from column 6; positions count from 1.
constexpr int titleRow = 21;
constexpr int statusRow = 23;
constexpr int helpRow = 25;
constexpr int textColumn = 6;
// The status text's length, checked against statusAtStart below; from column 6 it ends at column
// 74, where the start-up test expects the text cursor to follow it at 75.
constexpr int statusLength = 69;
constexpr int lastStatusColumn = textColumn + statusLength - 1;  // 74
// Where the status line shows the episode and the level character.
constexpr int episodeColumn = textColumn + 9;    // after "Episode: "
// 6 + 9 = 15 for the episode character, then "1", four spaces and "Level: " are 12 more, giving
// 27; these are the columns the level prompt moves the text cursor to.
constexpr int levelColumn = episodeColumn + 12;  // after the episode and "    Level: "

// The status line as it stands after a good load: Position prints origin plus cursor as column
// (%03d) then row (%02d), so "040, 10" is the cursor at map column 40, row 10 with the window at
// 0,0.
constexpr char statusAtStart[] =
    "Episode: 1    Level: 1                              Position: 040, 10";
// Minus one for the terminator, so a change to the text or to statusLength alone fails the build.
static_assert(sizeof statusAtStart - 1 == statusLength);

// Turns the 1-based row and column into indexes, so cellAt(21, 6) reads cells[20][5].
ScreenCell cellAt(int row, int column) {
  return screenMemory.cells[row - 1][column - 1];
}

// The glyph the tests expect the letter level to show at a map position: the row modulo 16 as
// attribute byte, a letter cycling with row plus column as character; map row 10, column 40 gives
// 0x0A00 | ('A' + 50 % 26) = 0x0A59, a 'Y'.
ScreenCell letterCell(int mapRow, int mapColumn) {
  return static_cast<ScreenCell>((mapRow % 16) << 8 | ('A' + (mapRow + mapColumn) % 26));
}

class ViewerTest : public ::testing::Test {
 protected:
  // Also called from inside tests to begin a second run from scratch, so anything a test adds to
  // the fake console must come after it.
  void SetUp() override {
    fakeReset();
    startViewer(viewer, {});
  }

  // A fresh program: nothing on the screen, the state of program start, the letter level on disk.
  void freshStartWithLetterLevel() {
    // The level file is added after SetUp, since SetUp starts the fake console afresh.
    SetUp();
    fakeFile("worldal1.vt1", letterLevel());
  }

  // Started on the letter level, then the view set as a user's moves could have left it; the
  // command loop takes the keys from there.
  void startedWithTheViewAt(const MapView& view, const std::vector<int>& keys) {
    fakeFile("worldal1.vt1", letterLevel());
    fakeKeys(keys);
    setUpScreen();
    loadShownLevel(viewer);
    // Set after the load, because a successful load resets the view; drawWindow then paints from
    // this view, and the test's own commandLoop call reads the keys.
    viewer.mapView = view;
    drawWindow(viewer);
  }

  // The whole run, start-up to Esc; a run whose keys end without Esc fails the test.
  void run(const std::vector<int>& keys) {
    fakeKeys(keys);
    // The fake console throws KeysRanOut when the viewer asks for a key past the script; only a
    // run that ends its loop, as Esc does, returns normally.
    try {
      runViewer(viewer);
    } catch (const KeysRanOut&) {
      FAIL() << "the viewer was still waiting for keys";
    }
  }

  // Start-up and the given keys; the run stops when the keys run out, as a user's pause would.
  void runUntilKeysEnd(const std::vector<int>& keys) {
    fakeKeys(keys);
    // Here the throw is the expected end; a normal return would mean a command ended the loop.
    EXPECT_THROW(runViewer(viewer), KeysRanOut);
  }

  // The window occupies screen rows and columns from 0, so screen cell r,c must hold the map cell
  // at origin plus r,c; ASSERT stops at the first mismatch and names its position.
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
  const std::string title = "Vorn Tasil Level Mapper V1.0";
  // The title is 28 characters, so it spans columns 6 to 33.
  const int lastTitleColumn = textColumn + static_cast<int>(title.size()) - 1;
  EXPECT_EQ(fakeRowText(titleRow, textColumn, lastTitleColumn), title);
  EXPECT_EQ(fakeRowText(statusRow, textColumn, lastStatusColumn), statusAtStart);
  EXPECT_EQ(
      fakeRowText(helpRow, textColumn, lastStatusColumn),
      "Esc = Quit \xB3 \x18 \x19 \x1A \x1B PgUp PgDn --> <-- \xB3 L = Select Level \xB3 P = Print");
  // Rows 21 to 25 across the screen width must all carry attribute 0x1F, and outside the title,
  // status and help texts they must be blank, which also covers rows 22 and 24.
  for (int row = titleRow; row <= helpRow; ++row)
    for (int column = 1; column <= screenColumns; ++column) {
      ASSERT_EQ(cellAt(row, column) >> 8, 0x1F) << "row " << row << " column " << column;
      const bool text = (row == titleRow && column >= textColumn && column <= lastTitleColumn) ||
                        ((row == statusRow || row == helpRow) && column >= textColumn &&
                         column <= lastStatusColumn);
      if (!text) {
        ASSERT_EQ(cellAt(row, column) & 0xFF, ' ') << "row " << row << " column " << column;
      }
    }
  expectWindowShows(0, 0);
  // The status line is the last text written before the viewer waits, so the text cursor rests
  // just past it at column 75 of row 23.
  EXPECT_EQ(screenMemory.cursorColumn, lastStatusColumn + 1);
  EXPECT_EQ(screenMemory.cursorRow, statusRow);
}

TEST_F(ViewerTest, StartUpWithoutALevelFileShowsABlackWindowAtTheOrigin) {
  // With no level file the load fails, so the view is never reset and the status shows the cursor
  // at 000, 00.
  runUntilKeysEnd({});
  for (int r = 0; r < windowRows; ++r)
    for (int c = 0; c < windowColumns; ++c) ASSERT_EQ(screenMemory.cells[r][c], 0x0020);
  EXPECT_EQ(fakeRowText(statusRow, textColumn, lastStatusColumn),
            "Episode: 1    Level: 1                              Position: 000, 00");
}

TEST_F(ViewerTest, FlickerCyclesTheCursorCellThroughFourDarkBackgrounds) {
  fakeFile("worldal1.vt1", letterLevel());
  // Two idle polls and the poll that finds the keys exhausted make three, with one flicker before
  // each.
  runUntilKeysEnd({idle, idle});
  // Row 10, column 40 is the cursor after the load, and with the origin at 0,0 it is that screen
  // cell too.
  EXPECT_EQ(screenMemory.cells[10][40], letterCell(10, 40))
      << "the cell is restored after each cycle";
  EXPECT_EQ(fakeFlickerPolls(), 3);

  // One cycle by itself: as many writes as the terminal counts on, the last one the cell as it was.
  const int before = fakeCellWrites();
  flickerCursor(viewer);
  // flickerCycleWrites is the four dark looks plus the write that restores the cell.
  EXPECT_EQ(fakeCellWrites() - before, flickerCycleWrites);
  EXPECT_EQ(screenMemory.cells[10][40], letterCell(10, 40));
}

TEST_F(ViewerTest, FlickerShowsBlackBlueGreenCyanThenTheCellItself) {
  // The character 0x41 on attribute 0x4E; the flicker keeps the character and replaces the whole
  // attribute each time.
  screenMemory.cells[3][7] = 0x4E41;
  // The fields run origin column, origin row, cursor column, cursor row, so the cursor is at
  // screen row 3, column 7; no level is involved, only the screen cell.
  viewer.mapView = {0, 0, 7, 3};
  fakeWatchCell(3, 7);
  flickerCursor(viewer);
  EXPECT_EQ(fakeWatchedLooks(), (std::vector<ScreenCell>{0x0041, 0x1041, 0x2041, 0x3041, 0x4E41}));
}

// raw is the byte sequence the fake console delivers, extended keys as prefix plus scan code;
// keyCode is the normalised value expected.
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

// An extended key becomes 256 minus its scan code as a byte, then a to z are upper-cased and the
// byte is read as signed: scan 81 gives 175, the same as a plain 175, read as -81; scan 148 gives
// 108, 'l', then 'L' = 76; scan 0 gives 256, which wraps to 0; plain 128 reads as -128; '{' and
// '`' lie outside a to z and stay unchanged.
INSTANTIATE_TEST_SUITE_P(
    Keys, ReadKeyCode,
    ::testing::Values(
        KeyCase{{'L'}, 76, "L"}, KeyCase{{'l'}, 76, "l upper-cased"}, KeyCase{{'a'}, 65, "a"},
        KeyCase{{'z'}, 90, "z"}, KeyCase{{'{'}, 123, "past z"}, KeyCase{{'`'}, 96, "before a"},
        KeyCase{{keyEsc}, 27, "Esc"}, KeyCase{{keyTab}, 9, "Tab"}, KeyCase{{127}, 127, "DEL"},
        KeyCase{{128}, -128, "code 128"}, KeyCase{{175}, -81, "code 175 as PgDn"},
        KeyCase{{255}, -1, "code 255"}, KeyCase{extendedKey(scanUp), -72, "Up"},
        KeyCase{extendedKey(scanPgDn), -81, "PgDn"},
        KeyCase{extendedKey(scanShiftTab), -15, "Shift+Tab"},
        KeyCase{extendedKey(scanF1), -59, "F1"}, KeyCase{extendedKey(0), 0, "scan code 0"},
        KeyCase{extendedKey(148), 76, "scan 148 as L"},
        KeyCase{extendedKey(144), 80, "scan 144 as P"}, KeyCase{extendedKey(128), -128, "scan 128"},
        KeyCase{extendedKey(129), 127, "scan 129"}, KeyCase{extendedKey(255), 1, "scan 255"},
        KeyCase{extendedKey(159), 65, "scan 159 gives a, upper-cased"},
        KeyCase{extendedKey(134), 90, "scan 134 gives z, upper-cased"}),
    test_support::caseName<KeyCase>);

TEST_F(ViewerTest, UnknownKeysOnlyRepaintTheWindowAndStatus) {
  fakeFile("worldal1.vt1", letterLevel());
  // Neither 'x' nor F2 (scan F1 + 1) is in the command table, so each key only leads to a repaint.
  runUntilKeysEnd(joined({{'x'}, extendedKey(scanF1 + 1)}));
  expectWindowShows(0, 0);
  EXPECT_EQ(fakeRowText(statusRow, textColumn, lastStatusColumn), statusAtStart);
  // Start-up paints 2,000 cleared cells plus the texts and the window; every key adds a full
  // window, a status line and the flicker before the next key, whatever the key.
  const int perKey = windowRows * windowColumns + statusLength + flickerCycleWrites;
  freshStartWithLetterLevel();
  runUntilKeysEnd({});
  // The start-up cost plus one status line and one flicker, which the two-key run pays as well, so
  // the difference is the two keys' share alone.
  const int withoutKeys = fakeCellWrites();
  freshStartWithLetterLevel();
  runUntilKeysEnd({'x', 'y'});
  EXPECT_EQ(fakeCellWrites() - withoutKeys, 2 * perKey);
}

TEST_F(ViewerTest, EscClearsTheScreenInWhiteOnBlueAndEndsTheLoop) {
  fakeFile("worldal1.vt1", letterLevel());
  // The 'x' comes first so that Esc is shown to end a loop already under way; run fails if the
  // viewer asks for any key after Esc.
  run({'x', keyEsc});
  for (int r = 1; r <= 25; ++r)
    for (int c = 1; c <= 80; ++c) ASSERT_EQ(cellAt(r, c), 0x1F20) << r << "," << c;
  EXPECT_EQ(screenMemory.cursorColumn, 1);
  EXPECT_EQ(screenMemory.cursorRow, 1);
}

TEST_F(ViewerTest, CommandTableHoldsEachKeyValueOnce) {
  std::set<int> values;
  for (int i = 0; i < commandCount; ++i)
    EXPECT_TRUE(values.insert(commandTable[i].keyValue).second);
  EXPECT_TRUE(values.count(27)) << "Esc";
  EXPECT_TRUE(values.count(76)) << "L";
}

struct PromptCase {
  // The prompt reads the episode key, then the level key; the level is upper-cased, the episode is
  // not.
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
  // The status line is redrawn after the reload, so it shows the characters actually chosen, not
  // the keys typed.
  EXPECT_EQ(fakeRowText(statusRow, episodeColumn, episodeColumn), std::string(1, p.episode))
      << p.what;
  EXPECT_EQ(fakeRowText(statusRow, levelColumn, levelColumn), std::string(1, p.level)) << p.what;
  // One open at start-up and one for the prompt, which reloads even when both keys are refused.
  ASSERT_EQ(fakeFilesOpened().size(), 2u) << p.what;
  EXPECT_EQ(fakeFilesOpened().back(), p.fileName) << p.what;
}

// Only episodes 1 to 3 and, among the shown keys, levels 1 to 9 and A to C are taken; a refused
// key keeps the old character but the other key is still read. An extended key counts as its scan
// code: 49 is '1', and with F1 at scan 59, F7 to F9 are 65 to 67, 'A' to 'C'; Up and Down, scans
// 72 and 80, are refused.
INSTANTIATE_TEST_SUITE_P(
    Keys, LevelPrompt,
    ::testing::Values(
        PromptCase{{'2', 'C'}, '2', 'C', "worldalC.vt2", "2 C"},
        PromptCase{{'3', 'b'}, '3', 'B', "worldalB.vt3", "lower-case b"},
        PromptCase{{'1', '9'}, '1', '9', "worldal9.vt1", "1 9"},
        PromptCase{{'0', '4'}, '1', '4', "worldal4.vt1", "episode 0 refused"},
        PromptCase{{'4', 'a'}, '1', 'A', "worldalA.vt1", "episode 4 refused"},
        PromptCase{{'D', 'D'}, '1', '1', "worldal1.vt1", "D refused twice"},
        PromptCase{{keyEsc, '0'}, '1', '1', "worldal1.vt1", "Esc and 0 refused"},
        PromptCase{{'2', 'd'}, '2', '1', "worldal1.vt2", "level d refused"},
        PromptCase{joined({extendedKey('1'), extendedKey(scanF1 + 6)}), '1', 'A', "worldalA.vt1",
                   "scan 49, F7"},
        PromptCase{joined({{'2'}, extendedKey(scanF1 + 7)}), '2', 'B', "worldalB.vt2", "F8"},
        PromptCase{joined({{'3'}, extendedKey(scanF1 + 8)}), '3', 'C', "worldalC.vt3", "F9"},
        PromptCase{joined({extendedKey(scanUp), extendedKey(scanDown)}), '1', '1', "worldal1.vt1",
                   "arrows refused"}),
    test_support::caseName<PromptCase>);

TEST_F(ViewerTest, LowerCaseLOpensThePromptToo) {
  // readKeyCode upper-cases 'l' to 76, which the table's 'L' entry matches.
  runUntilKeysEnd({'l', '2', '5'});
  EXPECT_EQ(viewer.levelId.episode, '2');
  EXPECT_EQ(viewer.levelId.level, '5');
}

TEST_F(ViewerTest, PromptPutsTheTextCursorOnEachCharacterInTurn) {
  runUntilKeysEnd({'L'});
  EXPECT_EQ(screenMemory.cursorColumn, episodeColumn);
  EXPECT_EQ(screenMemory.cursorRow, statusRow);
  SetUp();
  runUntilKeysEnd({'L', '2'});
  // The '2' is written at column 15 and the cursor moves on to 27 for the level key.
  EXPECT_EQ(screenMemory.cursorColumn, levelColumn);
  EXPECT_EQ(fakeRowText(statusRow, episodeColumn, episodeColumn), "2");
}

TEST_F(ViewerTest, PromptWithTwoRefusedKeysReloadsAndResetsTheView) {
  // Neither 'x' nor 'y' is an episode or level character, yet the prompt still reloads, and a good
  // load puts the view back to origin 0 and cursor column 40.
  startedWithTheViewAt({10, 20, 30, 5}, {'L', 'x', 'y'});
  EXPECT_THROW(commandLoop(viewer), KeysRanOut);
  EXPECT_EQ(viewer.mapView.originColumn, 0);
  EXPECT_EQ(viewer.mapView.cursorColumn, 40);
  EXPECT_EQ(fakeRowText(statusRow, textColumn, lastStatusColumn), statusAtStart);
}

TEST_F(ViewerTest, MissingLevelAtThePromptBlacksTheWindowAndKeepsTheCursor) {
  // No worldalC.vt2 is on disk, so the load fails.
  startedWithTheViewAt({5, 6, 7, 8}, {'L', '2', 'C'});
  EXPECT_THROW(commandLoop(viewer), KeysRanOut);
  for (int r = 0; r < windowRows; ++r)
    for (int c = 0; c < windowColumns; ++c) ASSERT_EQ(screenMemory.cells[r][c], 0x0020);
  // The view is reset only on a good load, so it stays as set: the status shows 5 + 7 = 012 and 6
  // + 8 = 14.
  EXPECT_EQ(viewer.mapView.originColumn, 5);
  EXPECT_EQ(viewer.mapView.cursorRow, 8);
  EXPECT_EQ(fakeRowText(statusRow, textColumn, lastStatusColumn),
            "Episode: 2    Level: C                              Position: 012, 14");
}

// Text output: control codes act, every other code draws, the screen wraps and scrolls.
TEST_F(ViewerTest, TextOutputDrawsArrowsAndActsOnlyOnFourCodes) {
  setTextAttribute(0x1F);
  clearScreen();
  moveTextCursor(1, 1);
  // Codes 24 to 27 and 179 are drawn as glyphs, not acted on, so the cursor advances five columns.
  writeFormatted("%c%c%c%c%c", 24, 25, 26, 27, 179);
  EXPECT_EQ(fakeRowText(1, 1, 5), "\x18\x19\x1A\x1B\xB3");
  EXPECT_EQ(screenMemory.cursorColumn, 6);
  // From column 6: a at 6, b at 7, backspace returns to 7, c overwrites b, carriage return goes to
  // column 1, d lands there; column 8 keeps the cleared space.
  writeFormatted("ab\bc\rd");
  EXPECT_EQ(fakeRowText(1, 1, 8),
            "d\x19\x1A\x1B\xB3"
            "ac ");
  writeFormatted("\n");
  EXPECT_EQ(screenMemory.cursorRow, 2);
  // A newline only moves down a row; the column stays 2.
  EXPECT_EQ(screenMemory.cursorColumn, 2);
}

TEST_F(ViewerTest, TextEndingAtColumn74OfTheLastRowNeitherWrapsNorScrolls) {
  setTextAttribute(0x1F);
  clearScreen();
  // A mark in the top-left cell that a scroll would move away.
  screenMemory.cells[0][0] = 0x1F41;
  moveTextCursor(6, 25);
  // 69 characters from column 6 fill exactly up to column 74.
  writeFormatted("%s", std::string(69, 'x').c_str());
  EXPECT_EQ(screenMemory.cursorColumn, 75);
  EXPECT_EQ(screenMemory.cursorRow, 25);
  EXPECT_EQ(screenMemory.cells[0][0], 0x1F41) << "nothing scrolled";
  // Six more fill columns 75 to 80; passing column 80 on row 25 wraps and scrolls, so the y's move
  // up to row 24 and row 25 starts blank.
  writeFormatted("%s", std::string(6, 'y').c_str());
  EXPECT_EQ(screenMemory.cursorColumn, 1);
  EXPECT_EQ(screenMemory.cells[24][79] & 0xFF, ' ') << "a write past column 80 of row 25 scrolls";
  EXPECT_EQ(screenMemory.cells[23][79] & 0xFF, 'y');
}

TEST_F(ViewerTest, CellAccessOffTheScreenIsIgnored) {
  // writeCell counts rows 0 to 24 and columns 0 to 79, so each of these lies just outside.
  writeCell(25, 0, 0x4141);
  writeCell(0, 80, 0x4141);
  writeCell(-1, 0, 0x4141);
  EXPECT_EQ(readCell(25, 0), 0);
  // moveTextCursor counts from 1, column first, so column 81 and row 0 are both out of range.
  moveTextCursor(81, 1);
  moveTextCursor(1, 0);
  EXPECT_EQ(screenMemory.cursorColumn, 1);
  EXPECT_EQ(screenMemory.cursorRow, 1);
}

}  // namespace
