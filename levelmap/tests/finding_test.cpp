// Finding things in the viewer, on the in-memory console: the search forms, the walk from mark
// to mark with its wrap-around, the go-to forms and the window's centring, the help screen, and
// row 24's word on the printout, the level prompt and a level that does not open.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <set>
#include <string>

#include "case_name.h"
#include "fake_platform.h"
#include "finding.h"
#include "key_help.h"
#include "key_script.h"
#include "level_map.h"
#include "screen_memory.h"
#include "test_levels.h"
#include "viewer.h"

namespace {

// One viewer shared by the fixture's tests; SetUp resets the fake platform and starts it again
// before each one.
Viewer viewer;

// Counted from 1, while screenMemory's rows count from 0, so this row is cells[infoRow - 1].
constexpr int infoRow = 24;
constexpr char levelName[] = "worldal1.vt1";

// Pads to the 69 columns that fakeInfoRowText gives, text against the right edge: "3 cells 5A30"
// has 12 characters, so 57 spaces come first.
std::string rightAligned(const std::string& text) {
  return std::string(69 - text.size(), ' ') + text;
}

std::vector<int> typed(const std::string& text) {
  std::vector<int> codes(text.begin(), text.end());
  codes.push_back(keyEnter);
  return codes;
}

// The cursor's map row is the window's first row plus the cursor's row within the window; the
// column below is found the same way.
int cursorRow() {
  return viewer.mapView.originRow + viewer.mapView.cursorRow;
}
int cursorColumn() {
  return viewer.mapView.originColumn + viewer.mapView.cursorColumn;
}

// ---- The search's forms.

struct SearchCase {
  const char* typed;
  bool accepted;
  MapCell value;
  bool kindOnly;
  const char* what;
};

class SearchForms : public ::testing::TestWithParam<SearchCase> {};

// value starts on 0x1234, which no case expects, so an accepted parse is seen to write it; "00"
// must turn it into 0.
TEST_P(SearchForms, TakeFourDigitsForACellAndTwoForAKind) {
  const SearchCase& p = GetParam();
  MapCell value = 0x1234;
  bool kindOnly = false;
  ASSERT_EQ(parseSearch(p.typed, value, kindOnly), p.accepted);
  if (!p.accepted) return;
  EXPECT_EQ(value, p.value);
  EXPECT_EQ(kindOnly, p.kindOnly);
}

// Exactly four hex digits give a cell value and exactly two a kind, in either letter case; one,
// three or five digits, a space, a 0x prefix and an empty answer are refused.
INSTANTIATE_TEST_SUITE_P(Cases, SearchForms,
                         ::testing::Values(SearchCase{"5A30", true, 0x5A30, false, "a cell value"},
                                           SearchCase{"5a3f", true, 0x5A3F, false, "lower case"},
                                           SearchCase{"3C", true, 0x3C, true, "a kind"},
                                           SearchCase{"00", true, 0x00, true, "kind zero"},
                                           SearchCase{"FFFF", true, 0xFFFF, false,
                                                      "the highest value"},
                                           SearchCase{"", false, 0, false, "nothing"},
                                           SearchCase{"3", false, 0, false, "one digit"},
                                           SearchCase{"5A3", false, 0, false, "three digits"},
                                           SearchCase{"5A301", false, 0, false, "five digits"},
                                           SearchCase{"5G30", false, 0, false, "not hex"},
                                           SearchCase{" 3C", false, 0, false, "a space"},
                                           SearchCase{"0x3C", false, 0, false, "a C prefix"}),
                         test_support::caseName<SearchCase>);

// ---- The go-to's forms.

struct GoToCase {
  const char* typed;
  int row;             // -1: refused
  int column;          // or, when refused, nothing
  const char* reason;  // a part of the refusal's text
  const char* what;
};

class GoToForms : public ::testing::TestWithParam<GoToCase> {};

// An offset is a byte of the file, halved to a cell: @0A50 is 2640, cell 1320, which is row 10
// (1320 / 128) and column 40 (1320 % 128); @a51 lands on the same cell, and @59FF, byte 23039, on
// 89,127.
TEST_P(GoToForms, TakeAPositionAsTheStatusLineWritesItOrAnOffsetAfterAt) {
  const GoToCase& p = GetParam();
  // Both start at -7 so a refusal can be seen to leave them alone; why takes the refusal's text,
  // at most 70 bytes with its end.
  int row = -7;
  int column = -7;
  char why[70] = "";
  const bool accepted = parseGoTo(p.typed, row, column, why, sizeof why);
  // A case's row of -1 marks a refusal, so acceptance is expected just when that row is 0 or more.
  ASSERT_EQ(accepted, p.row >= 0) << why;
  if (accepted) {
    EXPECT_EQ(row, p.row);
    EXPECT_EQ(column, p.column);
  } else {
    EXPECT_EQ(row, -7) << "nothing is set";
    EXPECT_NE(std::strstr(why, p.reason), nullptr) << why;
  }
}

// An offset's cell: (row * 128 + column) * 2 is its high byte, the next its low byte.
INSTANTIATE_TEST_SUITE_P(
    Cases, GoToForms,
    ::testing::Values(
        GoToCase{"40,10", 10, 40, "", "column then row"},
        GoToCase{"040, 10", 10, 40, "", "as the status line writes it"},
        GoToCase{" 0 , 0 ", 0, 0, "", "spaces around"},
        GoToCase{"127,89", 89, 127, "", "the last cell"},
        GoToCase{"@0A50", 10, 40, "", "an offset"},
        GoToCase{"@a51", 10, 40, "", "an odd offset in lower case"},
        GoToCase{"@0", 0, 0, "", "offset zero"}, GoToCase{"@59FF", 89, 127, "", "the last byte"},
        GoToCase{"128,0", -1, 0, "column 128 is off the map: 0 to 127", "a column too far"},
        GoToCase{"0,90", -1, 0, "row 90 is off the map: 0 to 89", "a row too far"},
        GoToCase{"@5A00", -1, 0, "past the file's last byte, 59FF", "one byte past the end"},
        GoToCase{"@FFFFFFFFFF", -1, 0, "past the file's last byte", "a huge offset"},
        GoToCase{"9999999,1", -1, 0, "COLUMN,ROW", "too many digits"},
        GoToCase{"40", -1, 0, "COLUMN,ROW", "no row"},
        GoToCase{"40,", -1, 0, "COLUMN,ROW", "an empty row"},
        GoToCase{"-1,0", -1, 0, "COLUMN,ROW", "a sign"},
        GoToCase{"", -1, 0, "COLUMN,ROW", "nothing"},
        GoToCase{"@", -1, 0, "hex digits after @", "an empty offset"},
        GoToCase{"@0A5G", -1, 0, "hex digits after @", "not hex"}),
    test_support::caseName<GoToCase>);

// ---- Where a found cell is shown.

struct ShowCase {
  // The views are written as origin column, origin row, cursor column, cursor row: {48, 40, 52,
  // 10} puts the cursor on column 48 + 52 = 100, row 40 + 10 = 50.
  MapView before;
  int row;
  int column;
  MapView after;
  const char* what;
};

class ShowCell : public ::testing::TestWithParam<ShowCase> {};

// A cell inside the 80 by 20 window only moves the cursor; otherwise the origin is put so the
// cursor sits on column 40, row 10, held between 0 and 48 columns and 0 and 70 rows, so column 100
// wants origin 60, gets 48, and leaves the cursor on 52.
TEST_P(ShowCell, MovesOnlyTheCursorInTheWindowAndElseCentresTheWindowOnTheCell) {
  const ShowCase& p = GetParam();
  MapView view = p.before;
  showCell(view, p.row, p.column);
  EXPECT_EQ(view.originColumn, p.after.originColumn);
  EXPECT_EQ(view.originRow, p.after.originRow);
  EXPECT_EQ(view.cursorColumn, p.after.cursorColumn);
  EXPECT_EQ(view.cursorRow, p.after.cursorRow);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShowCell,
    ::testing::Values(
        ShowCase{{0, 0, 40, 10}, 19, 79, {0, 0, 79, 19}, "the window's far corner"},
        ShowCase{{10, 20, 0, 0}, 20, 10, {10, 20, 0, 0}, "the window's first cell"},
        ShowCase{{0, 0, 40, 10}, 50, 100, {48, 40, 52, 10}, "centred, as far as the columns go"},
        ShowCase{{0, 0, 40, 10}, 30, 60, {20, 20, 40, 10}, "centred"},
        ShowCase{{48, 70, 0, 0}, 0, 0, {0, 0, 0, 0}, "the first cell from the far corner"},
        ShowCase{{0, 0, 0, 0}, 89, 127, {48, 70, 79, 19}, "the last cell"},
        ShowCase{{0, 0, 0, 0}, 20, 0, {0, 10, 0, 10}, "one row below the window"}),
    test_support::caseName<ShowCase>);

// ---- The walk from mark to mark.

TEST(FindMarked, GoesInReadingOrderAndWrapsAtBothEnds) {
  // Indexed row, then column; 6,0 carries two kinds at once.
  static MapMarks marks = {};
  marks[5][7] = markMatch;
  marks[5][9] = markChanged;
  marks[80][0] = markDiffers;
  marks[6][0] = markDiffers | markChanged;
  struct Step {
    int step;
    int fromRow, fromColumn;
    int row, column;
    bool wrapped;
  };
  // Reading order runs along a row, then down, so 6,0 follows 5,9; forward from 80,0 or from the
  // last cell, 89,127, comes round to 5,7 and sets wrapped, and back from 5,7 comes round to 80,0.
  const Step steps[] = {
      {1, 0, 0, 5, 7, false},   {1, 5, 7, 5, 9, false},  {1, 5, 9, 6, 0, false},
      {1, 6, 0, 80, 0, false},  {1, 80, 0, 5, 7, true},  {-1, 5, 7, 80, 0, true},
      {-1, 80, 0, 6, 0, false}, {-1, 5, 8, 5, 7, false}, {1, 89, 127, 5, 7, true},
  };
  for (const Step& s : steps) {
    int row = s.fromRow;
    int column = s.fromColumn;
    // wrapped starts as the opposite of the expected value, so each step must set it either way.
    bool wrapped = !s.wrapped;
    ASSERT_TRUE(
        findMarked(marks, markMatch | markChanged | markDiffers, s.step, row, column, wrapped));
    EXPECT_EQ(row, s.row) << s.step << " from " << s.fromRow << "," << s.fromColumn;
    EXPECT_EQ(column, s.column) << s.step << " from " << s.fromRow << "," << s.fromColumn;
    EXPECT_EQ(wrapped, s.wrapped) << s.step << " from " << s.fromRow << "," << s.fromColumn;
  }
  // Only the kinds asked for; a lone mark is found again from itself, across the wrap.
  int row = 0;
  int column = 0;
  bool wrapped = false;
  // The assignments start the walk on the only markMatch cell, 5,7; the other kinds are passed
  // over and the walk comes back round to it.
  ASSERT_TRUE(findMarked(marks, markMatch, 1, row = 5, column = 7, wrapped));
  EXPECT_EQ(row * mapColumns + column, at(5, 7));
  EXPECT_TRUE(wrapped);
  static MapMarks none = {};
  EXPECT_FALSE(findMarked(none, markMatch, 1, row, column, wrapped));
}

// ---- The keys, through the command loop.

class FindingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fakeReset();
    startViewer(viewer, {});
  }

  // Starts the viewer again with extras and runs it from the top; KeysRanOut, thrown when the fake
  // keys are used up, leaves the screen and the viewer as the last key left them.
  void runUntilKeysEnd(const ViewerOptions& extras, const std::vector<int>& keys) {
    startViewer(viewer, extras);
    fakeKeys(keys);
    EXPECT_THROW(runViewer(viewer), KeysRanOut);
  }

  // Goes on in the command loop without starting again, so the marks, the view and row 24's notice
  // carry over from the keys before.
  void goOn(const std::vector<int>& keys) {
    fakeKeys(keys);
    EXPECT_THROW(commandLoop(viewer), KeysRanOut);
  }

  // The map cells whose window glyphs differ from the plain one, of the window as it stands.
  std::set<int> markedInWindow() {
    std::set<int> cells;
    const MapView& v = viewer.mapView;
    // Only the window's cells are looked at, so a mark scrolled out of view does not count; the
    // set holds map cell numbers as at() gives them.
    for (int r = 0; r < windowRows; ++r)
      for (int c = 0; c < windowColumns; ++c)
        if (screenMemory.cells[r][c] !=
            cellGlyph(viewer.levelMap[v.originRow + r][v.originColumn + c]))
          cells.insert(at(v.originRow + r, v.originColumn + c));
    return cells;
  }
};

TEST_F(FindingTest, Row24StaysBlankUntilANewKeyIsUsed) {
  fakeFile(levelName, levelBytes({}));
  // P, a move down and the L prompt answered 1, 1 leave all screenColumns cells of row 24 as the
  // same blank word; the ] after them puts its notice there.
  runUntilKeysEnd({}, joined({{'x', 'P'}, extendedKey(scanDown), {'L', '1', '1'}}));
  for (int column = 1; column <= screenColumns; ++column)
    ASSERT_EQ(screenMemory.cells[infoRow - 1][column - 1], 0x1F20) << column;
  goOn({']'});
  EXPECT_EQ(fakeInfoRowText(), rightAligned("no marked cells"));
}

TEST_F(FindingTest, StarMarksEveryCellLikeTheCursorsAndCountsThem) {
  // The cursor starts on 10,40; the same value twice more, the same kind in another colour once.
  fakeFile(
      levelName,
      levelBytes(
          {{at(10, 40), 0x5A30}, {at(0, 0), 0x5A30}, {at(19, 79), 0x5A30}, {at(3, 3), 0x1230}}));
  runUntilKeysEnd({}, {'*'});
  // * marks only cells equal to the cursor's whole value, so 1230, of the same kind 30, is left
  // out until the kind search below.
  EXPECT_EQ(markedInWindow(), (std::set<int>{at(10, 40), at(0, 0), at(19, 79)}));
  EXPECT_EQ(fakeInfoRowText(), rightAligned("3 cells 5A30"));
  // Black on brown keeps the glyph's character.
  EXPECT_EQ(cellCode(screenMemory.cells[0][0]), cellCode(cellGlyph(0x5A30)));
  EXPECT_EQ(cellAttribute(screenMemory.cells[0][0]), 0x60);

  // A search for the kind replaces the matches; the marks stay through moves.
  goOn(joined({{'/'}, typed("30"), extendedKey(scanRight)}));
  // The kind search replaces the three marks with four, 3,3 among them, and the move right keeps
  // them all on the screen.
  EXPECT_EQ(markedInWindow(), (std::set<int>{at(10, 40), at(0, 0), at(19, 79), at(3, 3)}));
  EXPECT_EQ(fakeInfoRowText(), rightAligned("4 cells of kind 30"));
  goOn(joined({{'/'}, typed("7777")}));
  EXPECT_EQ(markedInWindow(), std::set<int>{});
  EXPECT_EQ(fakeInfoRowText(), rightAligned("0 cells 7777"));
  goOn({'*', 'c'});
  EXPECT_EQ(markedInWindow(), std::set<int>{});
  EXPECT_EQ(fakeInfoRowText(), std::string(69, ' '));
}

TEST_F(FindingTest, TheSearchPromptEditsAndRefusesWhatItDoesNotTake) {
  fakeFile(levelName, levelBytes({{at(1, 1), 0x0C42}}));
  // Backspace takes the wrong digit back; an extended key types nothing.
  runUntilKeysEnd({}, joined({{'/', '4', '9', keyBackspace}, extendedKey(scanLeft), {'2'}}));
  EXPECT_EQ(fakeInfoRowText(), "Find (4 hex digits: a cell, 2: a kind): 42" + std::string(27, ' '));
  runUntilKeysEnd({},
                  joined({{'/', '4', '9', keyBackspace}, extendedKey(scanLeft), {'2', keyEnter}}));
  EXPECT_EQ(markedInWindow(), std::set<int>{at(1, 1)});
  EXPECT_EQ(fakeInfoRowText(), rightAligned("1 cell of kind 42"));

  // Refused: it says what it takes, until the next key, and marks nothing new.
  for (const char* refused : {"xyz", "423", ""}) {
    goOn(joined({{'/'}, typed(refused)}));
    EXPECT_EQ(markedInWindow(), std::set<int>{at(1, 1)}) << refused;
    EXPECT_EQ(fakeInfoRowText(),
              rightAligned("find takes 4 hex digits (a cell value) or 2 (a kind)"));
  }
  goOn({'x'});
  EXPECT_EQ(fakeInfoRowText(), rightAligned("1 cell of kind 42"));

  // Esc gives up: the matches before stay, and the viewer goes on.
  goOn(joined({{'*', '/', '4', keyEsc}, extendedKey(scanDown)}));
  EXPECT_EQ(fakeInfoRowText(), rightAligned("11519 cells 1E41"));
  EXPECT_EQ(cursorRow(), 11);
}

TEST_F(FindingTest, NextAndPreviousMarkWalkTheMatchesAndSayWhenTheyWrap) {
  // Kind 42 at 10,41 (in the window), 60,100 (outside) and 5,5 (before the cursor).
  fakeFile(levelName,
           levelBytes({{at(10, 41), 0x0C42}, {at(60, 100), 0x0C42}, {at(5, 5), 0x0C42}}));
  // The cursor starts on 10,40, so the first ] finds 10,41, then 60,100, then wraps to 5,5.
  runUntilKeysEnd({}, joined({{'/'}, typed("42"), {']'}}));
  EXPECT_EQ(viewer.mapView.originColumn, 0) << "in the window, only the cursor moves";
  EXPECT_EQ(cursorRow() * mapColumns + cursorColumn(), at(10, 41));
  goOn({']'});
  // 60,100 is outside the window, which is centred on it: row 60 - 10 = 50, and column 100 - 40 =
  // 60 held back to 48.
  EXPECT_EQ(viewer.mapView.originColumn, 48);
  EXPECT_EQ(viewer.mapView.originRow, 50);
  EXPECT_EQ(cursorRow() * mapColumns + cursorColumn(), at(60, 100));
  EXPECT_EQ(fakeInfoRowText(), rightAligned("3 cells of kind 42"));
  goOn({']'});
  EXPECT_EQ(cursorRow() * mapColumns + cursorColumn(), at(5, 5));
  EXPECT_EQ(fakeInfoRowText(), rightAligned("from the top again \xB3 3 cells of kind 42"));
  goOn({'['});
  EXPECT_EQ(cursorRow() * mapColumns + cursorColumn(), at(60, 100));
  EXPECT_EQ(fakeInfoRowText(), rightAligned("from the bottom again \xB3 3 cells of kind 42"));
  goOn({'['});
  EXPECT_EQ(cursorRow() * mapColumns + cursorColumn(), at(10, 41));
  EXPECT_EQ(fakeInfoRowText(), rightAligned("3 cells of kind 42"));
}

TEST_F(FindingTest, TheWalkTakesTheChangesAndTheDifferencesToo) {
  fakeFileIn("orig", levelName, levelBytes({}));
  fakeFile(levelName, levelBytes({{at(30, 30), 0x0C42}}));
  fakeQueueSave(levelName, levelBytes({{at(30, 30), 0x0C42}, {at(40, 50), 0x0C43}}));
  // The copy in orig is a plain level, so 30,30, where the first ] lands, is a cell where the
  // level differs from it.
  runUntilKeysEnd({true, false, "orig", "."}, {saved, ']'});
  EXPECT_EQ(cursorRow() * mapColumns + cursorColumn(), at(30, 30));
  goOn({']', 'C', ']'});
  EXPECT_EQ(cursorRow() * mapColumns + cursorColumn(), at(30, 30))
      << "after C, only the compare marks are left";
}

TEST_F(FindingTest, GoToMovesByPositionOrOffsetAndRefusesWithItsReason) {
  fakeFile(levelName, levelBytes({}));
  // The status line writes the column in three digits; @0A51 below is byte 2641, the low byte of
  // cell 1320, row 10, column 40, the centre of a window at 0,0.
  runUntilKeysEnd({}, joined({{'g'}, typed("100, 60")}));
  EXPECT_EQ(cursorColumn(), 100);
  EXPECT_EQ(cursorRow(), 60);
  EXPECT_EQ(viewer.mapView.originColumn, 48);
  EXPECT_EQ(viewer.mapView.originRow, 50);
  EXPECT_EQ(fakeRowText(23, 58, 74), "Position: 100, 60");
  goOn(joined({{'G'}, typed("@0A51")}));
  EXPECT_EQ(cursorColumn(), 40);
  EXPECT_EQ(cursorRow(), 10);
  EXPECT_EQ(viewer.mapView.originColumn, 0);
  EXPECT_EQ(viewer.mapView.originRow, 0);

  // The refusals and the abandoned G must leave the whole view as it was, compared byte by byte.
  const MapView before = viewer.mapView;
  goOn(joined({{'G'}, typed("@5A00")}));
  EXPECT_EQ(fakeInfoRowText(), rightAligned("offset 5A00 is past the file's last byte, 59FF"));
  goOn(joined({{'G'}, typed("3,90")}));
  EXPECT_EQ(fakeInfoRowText(), rightAligned("row 90 is off the map: 0 to 89"));
  goOn({'G', '1', keyEsc});
  EXPECT_EQ(std::memcmp(&viewer.mapView, &before, sizeof before), 0) << "nothing moved";
  EXPECT_EQ(fakeInfoRowText(), std::string(69, ' '));
}

TEST_F(FindingTest, TheHelpScreenListsEveryKeyAndTheOptionsAndAnyKeyClosesIt) {
  fakeFile(levelName, levelBytes({}));
  runUntilKeysEnd({true, true, "orig", "levels", true}, {'?'});
  std::string screen;
  for (int row = 1; row <= windowRows; ++row) screen += fakeRowText(row) + "\n";
  // Each key name and help text in keyHelp must be found somewhere in rows 1 to windowRows.
  for (int i = 0; i < keyHelpCount; ++i) {
    EXPECT_NE(screen.find(keyHelp[i].key), std::string::npos) << keyHelp[i].key;
    EXPECT_NE(screen.find(keyHelp[i].help), std::string::npos) << keyHelp[i].help;
  }
  EXPECT_NE(screen.find("-d levels  --follow  --inspect  --compare=orig  -m"), std::string::npos)
      << screen;
  // Any key closes it, an extended one whole, and does nothing else; the window is back.
  for (const std::vector<int>& keys :
       {joined({{'?'}, extendedKey(scanDown)}), joined({extendedKey(scanF1), {'x'}}),
        joined({{'?', 'G'}})}) {
    // The key after the one that opens help only closes it: the down arrow does not move the
    // cursor and G starts no go-to, so the position stays 040, 10.
    runUntilKeysEnd({}, keys);
    EXPECT_EQ(markedInWindow(), std::set<int>{});
    EXPECT_EQ(screenMemory.cells[0][0], cellGlyph(plainCell));
    EXPECT_EQ(fakeRowText(23, 58, 74), "Position: 040, 10");
  }
}

TEST_F(FindingTest, EveryCommandHasOneHelpLineAndTheHelpScreenHasRoomForThem) {
  std::set<int> helped;
  // insert gives false on a key already seen, so no key has two help lines.
  for (int i = 0; i < keyHelpCount; ++i) EXPECT_TRUE(helped.insert(keyHelp[i].keyValue).second);
  std::set<int> commands;
  // levelChangedKey is left out; every other command needs a help line, and no help line may name
  // a key that is not a command.
  for (int i = 0; i < commandCount; ++i)
    if (commandTable[i].keyValue != levelChangedKey) commands.insert(commandTable[i].keyValue);
  EXPECT_EQ(helped, commands);
  EXPECT_EQ(keyHelp[0].keyValue, keyEsc) << "the defined keys first";
}

struct PrintCase {
  bool fails;
  const char* said;
  const char* what;
};

class PrintNotice : public FindingTest, public ::testing::WithParamInterface<PrintCase> {};

TEST_P(PrintNotice, Row24SaysWhetherThePrintoutGotToThePrinter) {
  fakeFile(levelName, levelBytes({}));
  // The failed case names the printout file and ends with the text of its error.
  fakeFailPrinter(GetParam().fails);
  runUntilKeysEnd({true, false, nullptr, "."}, {'P'});
  EXPECT_EQ(fakeInfoRowText(), rightAligned(GetParam().said));
}

INSTANTIATE_TEST_SUITE_P(Cases, PrintNotice,
                         ::testing::Values(PrintCase{false, "printed to levelmap.prn", "printed"},
                                           PrintCase{true,
                                                     "not printed to levelmap.prn: "
                                                     "Input/output error",
                                                     "lost"}),
                         test_support::caseName<PrintCase>);

TEST_F(FindingTest, TheLevelPromptSaysWhatItTakesAndALevelThatDoesNotOpenSaysWhy) {
  fakeFile(levelName, levelBytes({}));
  fakeFileError("worldal2.vt1", EACCES);
  // The L prompt's own text is written from the row's start, not right-aligned.
  runUntilKeysEnd({true, false, nullptr, "."}, {'L'});
  const std::string keys = "episode 1 to 3, then level 1 to 9 or A to C; any other key keeps it";
  EXPECT_EQ(fakeInfoRowText(), keys + std::string(69 - keys.size(), ' '));
  // worldal2.vt1 is set to fail with EACCES, so its notice ends with that error's text.
  runUntilKeysEnd({true, false, nullptr, "."}, {'L', '1', '2'});
  EXPECT_EQ(fakeInfoRowText(), rightAligned("worldal2.vt1 not opened in .: Permission denied"));
  // It goes before the other notices, until the next key.
  goOn({'L', '1', '3'});
  EXPECT_EQ(fakeInfoRowText(),
            rightAligned("worldal3.vt1 not opened in .: No such file or directory"));
  // The next key ends the notice, and the one beneath it shows again.
  goOn({'x'});
  EXPECT_EQ(fakeInfoRowText(), rightAligned("waiting for the file"));
}

}  // namespace
