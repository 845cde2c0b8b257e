// Cursor movement and scrolling: worked examples, random key sequences, and the keys that reach
// the movement commands through the command loop.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "case_name.h"
#include "fake_platform.h"
#include "key_script.h"
#include "level_map.h"
#include "movement.h"
#include "screen_memory.h"
#include "viewer.h"

namespace {

// The tests' own viewer, started afresh by each test.
Viewer viewer;

// The movement keys by name; the viewer's own L and P are no movement keys.
enum MoveKey { right, left, up, down, tab, shiftTab, pgDn, pgUp };

// A key's move of the map position, dx in columns and dy in rows.
struct Step {
  std::int16_t dx, dy;
};

// Gives each movement key its step: one cell for the arrows, 16 columns for Tab and Shift+Tab, and
// 8 rows for PgDn and PgUp. In every step exactly one of dx and dy is non-zero, and the property
// test below relies on that when it checks that the other axis stays put.
Step stepOf(MoveKey key) {
  switch (key) {
    case right: return {1, 0};
    case left: return {-1, 0};
    case up: return {0, -1};
    case down: return {0, 1};
    case tab: return {16, 0};
    case shiftTab: return {-16, 0};
    case pgDn: return {0, 8};
    case pgUp: return {0, -8};
  }
  // Reached only for a value outside the enum. The test then fails but goes on with a zero step.
  ADD_FAILURE() << "no key " << key;
  return {0, 0};
}

// One key pressed times times in a row; a case's presses run in the order listed.
struct Presses {
  MoveKey key;
  int times;
};

// A start view, the key runs applied to it, and the view they must end in. what names the case
// both in gtest's output and in the generated test name.
struct MoveCase {
  MapView start;
  std::vector<Presses> presses;
  MapView expected;  // origin column, origin row, cursor column, cursor row
  const char* what;
  // Makes gtest print the description instead of the struct's raw bytes.
  friend void PrintTo(const MoveCase& c, std::ostream* out) { *out << c.what; }
};

// Origin (0, 0) with the cursor at column 40, row 10: the view the first suite starts every case
// from.
constexpr MapView reset = {0, 0, 40, 10};

class WorkedExamples : public ::testing::TestWithParam<MoveCase> {};

// Calls moveCursor directly, once per press, without the command loop, so only the view arithmetic
// is under test.
TEST_P(WorkedExamples, EndInTheExpectedView) {
  const MoveCase& m = GetParam();
  // The viewer is shared by every test and keeps the last one's view, so each case sets its start
  // first.
  viewer.mapView = m.start;
  for (const Presses& p : m.presses)
    for (int i = 0; i < p.times; ++i)
      moveCursor(viewer.mapView, stepOf(p.key).dx, stepOf(p.key).dy);
  const MapView& v = viewer.mapView;
  EXPECT_EQ(v.originColumn, m.expected.originColumn);
  EXPECT_EQ(v.originRow, m.expected.originRow);
  EXPECT_EQ(v.cursorColumn, m.expected.cursorColumn);
  EXPECT_EQ(v.cursorRow, m.expected.cursorRow);
}

// Expected views as origin column, origin row, cursor column, cursor row; the map position is
// their sum, given in the description where it matters.
INSTANTIATE_TEST_SUITE_P(
    FromTheResetView, WorkedExamples,
    ::testing::Values(
        MoveCase{reset, {{right, 20}}, {0, 0, 60, 10}, "20 Right reach column 60"},
        MoveCase{reset, {{right, 21}}, {1, 0, 60, 10}, "21 Right scroll once, map 61"},
        MoveCase{reset, {{right, 68}}, {48, 0, 60, 10}, "68 Right reach origin 48"},
        MoveCase{reset, {{right, 87}}, {48, 0, 79, 10}, "87 Right reach map column 127"},
        MoveCase{reset, {{right, 88}}, {48, 0, 79, 10}, "an 88th Right changes nothing"},
        MoveCase{reset, {{down, 6}}, {0, 0, 40, 16}, "6 Down reach row 16"},
        MoveCase{reset, {{down, 7}}, {0, 1, 40, 16}, "the 7th Down scrolls"},
        MoveCase{reset, {{down, 76}}, {0, 70, 40, 16}, "76 Down reach origin row 70"},
        MoveCase{reset, {{down, 79}}, {0, 70, 40, 19}, "79 Down reach map row 89"},
        MoveCase{reset, {{down, 80}}, {0, 70, 40, 19}, "an 80th Down changes nothing"},
        MoveCase{reset, {{up, 10}}, {0, 0, 40, 0}, "10 Up reach row 0"},
        MoveCase{reset, {{up, 11}}, {0, 0, 40, 0}, "an 11th Up changes nothing"},
        MoveCase{reset, {{left, 20}}, {0, 0, 20, 10}, "Left moves freely to column 20"},
        MoveCase{reset, {{left, 40}}, {0, 0, 0, 10}, "then on to column 0"},
        MoveCase{reset, {{right, 87}, {down, 79}}, {48, 70, 79, 19}, "the corner, map 127, 89"},
        MoveCase{reset, {{tab, 1}}, {0, 0, 56, 10}, "Tab once"},
        MoveCase{reset, {{tab, 2}}, {16, 0, 56, 10}, "Tab twice scrolls"},
        MoveCase{reset, {{tab, 4}}, {48, 0, 56, 10}, "Tab to origin 48"},
        MoveCase{reset, {{tab, 5}}, {48, 0, 72, 10}, "then the cursor, map 120"},
        MoveCase{reset, {{tab, 6}}, {48, 0, 79, 10}, "then clamped, map 127"},
        MoveCase{reset, {{shiftTab, 1}}, {0, 0, 24, 10}, "Shift+Tab to 24"},
        MoveCase{reset, {{shiftTab, 2}}, {0, 0, 8, 10}, "Shift+Tab to 8"},
        MoveCase{reset, {{shiftTab, 3}}, {0, 0, 0, 10}, "Shift+Tab clamped at 0"},
        MoveCase{reset, {{shiftTab, 4}}, {0, 0, 0, 10}, "and again at 0"}),
    test_support::caseName<MoveCase>);

// Multi-cell steps next to the origin's limits. From origin 32, a Tab scrolls the whole 16 columns
// and lands on the last origin, 48. From origin 33 a scroll would pass 48, so the cursor takes the
// step instead, 56 to 72. Single steps in the margin scroll again, as the Left and Right after
// Shift+Tab show (origin 10 to 9 and back).
INSTANTIATE_TEST_SUITE_P(
    NearTheMargins, WorkedExamples,
    ::testing::Values(
        MoveCase{{40, 0, 56, 10},
                 {{tab, 1}},
                 {40, 0, 72, 10},
                 "Tab origin 40 moves the cursor, map 112"},
        MoveCase{{40, 0, 56, 10}, {{tab, 2}}, {40, 0, 79, 10}, "second Tab clamps, map 119"},
        MoveCase{{33, 0, 56, 10}, {{tab, 1}}, {33, 0, 72, 10}, "Tab origin 33 moves the cursor"},
        MoveCase{{32, 0, 56, 10}, {{tab, 1}}, {48, 0, 56, 10}, "Tab origin 32 scrolls"},
        MoveCase{{10, 0, 24, 10}, {{shiftTab, 1}}, {10, 0, 8, 10}, "Shift+Tab origin 10, map 18"},
        MoveCase{{10, 0, 24, 10},
                 {{shiftTab, 1}, {left, 1}},
                 {9, 0, 8, 10},
                 "then Left scrolls, map 17"},
        MoveCase{{10, 0, 24, 10},
                 {{shiftTab, 1}, {left, 1}, {right, 1}},
                 {10, 0, 8, 10},
                 "then Right scrolls too"},
        MoveCase{{0, 60, 40, 10}, {{pgDn, 1}}, {0, 68, 40, 10}, "PgDn origin 60, map 78"},
        MoveCase{
            {0, 60, 40, 10}, {{pgDn, 2}}, {0, 68, 40, 18}, "second PgDn moves the cursor, map 86"},
        MoveCase{{0, 60, 40, 10}, {{pgDn, 3}}, {0, 68, 40, 19}, "third PgDn clamps, map 87"},
        MoveCase{{0, 60, 40, 10}, {{pgDn, 3}, {down, 1}}, {0, 69, 40, 19}, "Down scrolls, map 88"},
        MoveCase{{0, 60, 40, 10}, {{pgDn, 3}, {down, 2}}, {0, 70, 40, 19}, "Down scrolls, map 89"},
        MoveCase{{0, 60, 40, 10}, {{pgDn, 3}, {down, 3}}, {0, 70, 40, 19}, "Down changes nothing"},
        MoveCase{{0, 5, 40, 10}, {{pgUp, 1}}, {0, 5, 40, 2}, "PgUp origin 5, map 7"},
        MoveCase{{0, 5, 40, 10},
                 {{pgUp, 1}, {down, 1}},
                 {0, 6, 40, 2},
                 "Down in the top margin scrolls, map 8"},
        MoveCase{{0, 5, 40, 10},
                 {{pgUp, 1}, {down, 1}, {pgUp, 1}},
                 {0, 6, 40, 0},
                 "PgUp clamps, map 6"}),
    test_support::caseName<MoveCase>);

// Multi-cell steps that leave the cursor deep in a margin, e.g. Tab from column 50 to 66, past the
// column 60 where Right starts to scroll. Single steps then scroll until the origin reaches its
// limit, and only after that move the cursor. From origin 40, 40 Left bring the origin to 0, and
// the 41st takes the cursor from 66 to 65.
INSTANTIATE_TEST_SUITE_P(
    AwayFromTheMarginsEdge, WorkedExamples,
    ::testing::Values(
        MoveCase{
            {40, 0, 50, 10}, {{tab, 1}}, {40, 0, 66, 10}, "Tab into the right margin, map 106"},
        MoveCase{{40, 0, 50, 10},
                 {{tab, 1}, {left, 40}},
                 {0, 0, 66, 10},
                 "40 Left scroll to origin 0, map 66"},
        MoveCase{{40, 0, 50, 10},
                 {{tab, 1}, {left, 41}},
                 {0, 0, 65, 10},
                 "the 41st Left moves the cursor"},
        MoveCase{{40, 0, 50, 10}, {{tab, 1}, {left, 43}}, {0, 0, 63, 10}, "and so do further Left"},
        MoveCase{{5, 0, 30, 10},
                 {{shiftTab, 1}},
                 {5, 0, 14, 10},
                 "Shift+Tab into the left margin, map 19"},
        MoveCase{{5, 0, 30, 10},
                 {{shiftTab, 1}, {right, 43}},
                 {48, 0, 14, 10},
                 "43 Right scroll to 48, map 62"},
        MoveCase{{5, 0, 30, 10},
                 {{shiftTab, 1}, {right, 44}},
                 {48, 0, 15, 10},
                 "the next Right moves the cursor, map 63"},
        MoveCase{{5, 0, 14, 10}, {{shiftTab, 1}}, {5, 0, 0, 10}, "Shift+Tab clamps, map 5"},
        MoveCase{
            {5, 0, 14, 10}, {{shiftTab, 1}, {right, 11}}, {16, 0, 0, 10}, "11 Right scroll to 16"},
        MoveCase{{5, 0, 14, 10},
                 {{shiftTab, 1}, {right, 11}, {tab, 1}},
                 {32, 0, 0, 10},
                 "Tab in the left margin scrolls"},
        MoveCase{
            {5, 0, 14, 10}, {{shiftTab, 1}, {right, 11}, {tab, 2}}, {48, 0, 0, 10}, "and again"},
        MoveCase{{5, 0, 14, 10},
                 {{shiftTab, 1}, {right, 11}, {tab, 3}},
                 {48, 0, 16, 10},
                 "the third moves the cursor, map 64"},
        MoveCase{{0, 5, 40, 10},
                 {{pgUp, 1}, {down, 65}},
                 {0, 70, 40, 2},
                 "65 Down in the top margin, map 72"},
        MoveCase{{0, 5, 40, 10},
                 {{pgUp, 1}, {down, 66}},
                 {0, 70, 40, 3},
                 "the next Down moves the cursor, map 73"},
        MoveCase{
            {0, 65, 40, 10}, {{pgDn, 1}}, {0, 65, 40, 18}, "PgDn into the bottom margin, map 83"},
        MoveCase{{0, 65, 40, 10},
                 {{pgDn, 1}, {up, 65}},
                 {0, 0, 40, 18},
                 "65 Up scroll to row 0, map 18"},
        MoveCase{{0, 65, 40, 10},
                 {{pgDn, 1}, {up, 66}},
                 {0, 0, 40, 17},
                 "the next Up moves the cursor"}),
    test_support::caseName<MoveCase>);

// From random valid views, random key sequences keep every invariant of the view.
TEST(MoveCursorProperty, RandomSequencesKeepTheViewInRangeAndMoveByTheStep) {
  // A fixed seed, so that a failing sequence comes back on every run.
  std::mt19937 random(20261215);
  // random() % 8 picks each of the eight keys.
  const MoveKey keys[] = {right, left, up, down, tab, shiftTab, pgDn, pgUp};
  // Counts every move made, for the closing check that the loops really ran.
  long moves = 0;
  for (int sequence = 0; sequence < 12000; ++sequence) {
    MapView& v = viewer.mapView;
    // Start views are drawn from the full valid ranges: each origin from 0 to its maximum
    // inclusive, and each cursor coordinate from 0 to the window's size less one.
    v = {static_cast<std::int16_t>(random() % (maxOriginColumn + 1)),
         static_cast<std::int16_t>(random() % (maxOriginRow + 1)),
         static_cast<std::int16_t>(random() % windowColumns),
         static_cast<std::int16_t>(random() % windowRows)};
    // Sequences are 1 to 40 keys long.
    const int length = 1 + static_cast<int>(random() % 40);
    for (int i = 0; i < length; ++i, ++moves) {
      const Step step = stepOf(keys[random() % 8]);
      // A copy of the view before the move, for comparing against after it.
      const MapView before = v;
      // v is a reference to viewer.mapView, so the checks below see the moved view.
      moveCursor(viewer.mapView, step.dx, step.dy);
      ASSERT_GE(v.originColumn, 0);
      ASSERT_LE(v.originColumn, maxOriginColumn);
      ASSERT_GE(v.originRow, 0);
      ASSERT_LE(v.originRow, maxOriginRow);
      ASSERT_GE(v.cursorColumn, 0);
      ASSERT_LE(v.cursorColumn, windowColumns - 1);
      ASSERT_GE(v.cursorRow, 0);
      ASSERT_LE(v.cursorRow, windowRows - 1);
      // A step moves one axis only, so the other axis's origin and cursor must come out unchanged.
      if (step.dx == 0) {
        ASSERT_EQ(v.originColumn, before.originColumn);
        ASSERT_EQ(v.cursorColumn, before.cursorColumn);
      } else {
        ASSERT_EQ(v.originRow, before.originRow);
        ASSERT_EQ(v.cursorRow, before.cursorRow);
      }
      // The map position moves by the whole step, or the cursor stands at the window's edge.
      const int moved =
          (v.originColumn + v.cursorColumn - before.originColumn - before.cursorColumn) +
          (v.originRow + v.cursorRow - before.originRow - before.cursorRow);
      const int wanted = step.dx + step.dy;
      // A short move is allowed only at the edge the step points to. For example, Tab from column
      // 72 at origin 48 moves 7 columns, to 79, not 16.
      if (moved != wanted) {
        const bool atEdge = step.dx < 0   ? v.cursorColumn == 0
                            : step.dx > 0 ? v.cursorColumn == windowColumns - 1
                            : step.dy < 0 ? v.cursorRow == 0
                                          : v.cursorRow == windowRows - 1;
        ASSERT_TRUE(atEdge) << "a short move must stop at the window's edge";
        // Even at the edge, a move may not go further than the step asked.
        ASSERT_LT(std::abs(moved), std::abs(wanted));
      }
    }
  }
  // 12000 sequences of at least one key give at least 12000 moves, so this fails only if the loop
  // was cut short.
  EXPECT_GT(moves, 10000);
}

// Walks the whole map with single steps and records every map position the cursor stands on.
TEST(MoveCursorReach, EveryMapPositionCanBeReached) {
  // Static, so it starts all false and does not sit on the stack.
  static bool reached[mapRows][mapColumns];
  viewer.mapView = reset;
  // mapRows Up presses and mapColumns Left presses are more than the reset view needs to bring
  // origin and cursor to 0, which puts the map position at (0, 0).
  for (int r = 0; r < mapRows; ++r) moveCursor(viewer.mapView, 0, -1);
  for (int c = 0; c < mapColumns; ++c) moveCursor(viewer.mapView, -1, 0);
  // A snake walk: even rows go right and odd rows go left, so each row ends at the column the next
  // row starts from.
  for (int r = 0; r < mapRows; ++r) {
    for (int c = 0; c < mapColumns; ++c) {
      const MapView& v = viewer.mapView;
      const int column = v.originColumn + v.cursorColumn;
      reached[v.originRow + v.cursorRow][column] = true;
      // On the last column of a row, this extra step is stopped by the map's edge and changes
      // nothing. The Down below therefore starts the next row at that same column.
      moveCursor(viewer.mapView, r % 2 == 0 ? 1 : -1, 0);
    }
    // After the last row this Down is stopped at the bottom and changes nothing.
    moveCursor(viewer.mapView, 0, 1);
  }
  // Any position never recorded fails and names its column and row.
  for (int r = 0; r < mapRows; ++r)
    for (int c = 0; c < mapColumns; ++c) ASSERT_TRUE(reached[r][c]) << c << "," << r;
}

// A level whose cell at map row r, column c is the letter 'A' + (3r + c) % 26, so every
// scroll shows in the window.
class MovementKeys : public ::testing::Test {
 protected:
  // Resets the fake platform, starts the viewer with default options, then writes the level, two
  // bytes for each cell, row by row. The file is in place before runKeys runs the viewer.
  void SetUp() override {
    fakeReset();
    startViewer(viewer, {});
    std::vector<std::uint8_t> bytes;
    for (int r = 0; r < mapRows; ++r)
      for (int c = 0; c < mapColumns; ++c) {
        bytes.push_back(0x07);
        // For example, map row 1, column 2 holds 'A' + 5, which is 'F'.
        bytes.push_back(static_cast<std::uint8_t>('A' + (r * 3 + c) % 26));
      }
    fakeFile("worldal1.vt1", bytes);
  }

  // The fake keyboard ends the run by throwing KeysRanOut once the scripted keys are used up, and
  // the test expects that throw.
  void runKeys(const std::vector<int>& keys) {
    fakeKeys(keys);
    EXPECT_THROW(runViewer(viewer), KeysRanOut);
  }

  // A run of its own from start-up, as if the program had just been started.
  MapView viewAfterFreshRun(const std::vector<int>& keys) {
    // Calling SetUp again resets the platform, so nothing from an earlier run carries over. The
    // window and the status line of this run stay behind for the caller to check.
    SetUp();
    runKeys(keys);
    return viewer.mapView;
  }

  // Compares field by field, so a failure names the coordinate that differs.
  static void expectSameView(const MapView& actual, const MapView& expected) {
    EXPECT_EQ(actual.originColumn, expected.originColumn);
    EXPECT_EQ(actual.originRow, expected.originRow);
    EXPECT_EQ(actual.cursorColumn, expected.cursorColumn);
    EXPECT_EQ(actual.cursorRow, expected.cursorRow);
  }

  // Each window cell's low byte must be the letter for map position origin plus window offset. For
  // example, at origin (16, 8), window cell (0, 0) must show 'A' + (8 * 3 + 16) % 26 = 'A' + 14 =
  // 'O'.
  void expectWindowAndStatusFollowTheView() {
    const MapView& v = viewer.mapView;
    for (int r = 0; r < windowRows; ++r)
      for (int c = 0; c < windowColumns; ++c)
        ASSERT_EQ(screenMemory.cells[r][c] & 0xFF,
                  'A' + ((v.originRow + r) * 3 + v.originColumn + c) % 26);
    // The expected position text: the map column in three digits, the map row in two, e.g. "127,
    // 89".
    char position[16];
    std::snprintf(position, sizeof position, "%03d, %02d", v.originColumn + v.cursorColumn,
                  v.originRow + v.cursorRow);
    // Compared with the text the fake console holds on row 23 between columns 68 and 74.
    EXPECT_EQ(fakeRowText(23, 68, 74), position);
  }
};

// An ordinary character's codes paired with the key codes it must act like.
struct SharedKeyCase {
  std::vector<int> typed;     // raw codes of an ordinary character
  std::vector<int> movement;  // the extended key, or key, it stands for
  const char* what;
  friend void PrintTo(const SharedKeyCase& c, std::ostream* out) { *out << c.what; }
};

// The MovementKeys fixture with a SharedKeyCase parameter.
class TypedCharacters : public MovementKeys, public ::testing::WithParamInterface<SharedKeyCase> {};

TEST_P(TypedCharacters, MoveTheCursorLikeTheirMovementKey) {
  // The same lead-in comes before both runs, so the two runs differ only in their last three keys.
  const std::vector<int> awayFromEveryEdge =
      joined({repeated(extendedKey(scanRight), 2), repeated(extendedKey(scanDown), 2),
              repeated({keyTab}, 2), extendedKey(scanPgDn)});
  // Each run starts afresh, so the key run and the character run do not build on each other.
  const MapView byKey =
      viewAfterFreshRun(joined({awayFromEveryEdge, repeated(GetParam().movement, 3)}));
  const MapView byCharacter =
      viewAfterFreshRun(joined({awayFromEveryEdge, repeated(GetParam().typed, 3)}));
  expectSameView(byCharacter, byKey);
  // Checks the screen left by the last run, the typed one.
  expectWindowAndStatusFollowTheView();
}

// The codes 175 to 184 and 241 typed as characters must move like the named keys. Ctrl I, 'I' -
// '@' or 9, must move like Tab.
INSTANTIATE_TEST_SUITE_P(
    SameKeyValue, TypedCharacters,
    ::testing::Values(SharedKeyCase{{175}, extendedKey(scanPgDn), "175 as PgDn"},
                      SharedKeyCase{{176}, extendedKey(scanDown), "176 as Down"},
                      SharedKeyCase{{179}, extendedKey(scanRight), "179 as Right"},
                      SharedKeyCase{{181}, extendedKey(scanLeft), "181 as Left"},
                      SharedKeyCase{{183}, extendedKey(scanPgUp), "183 as PgUp"},
                      SharedKeyCase{{184}, extendedKey(scanUp), "184 as Up"},
                      SharedKeyCase{{241}, extendedKey(scanShiftTab), "241 as Shift Tab"},
                      SharedKeyCase{{'I' - '@'}, {keyTab}, "Ctrl I as Tab"}),
    test_support::caseName<SharedKeyCase>);

// Each prefix of the keys runs on its own, so the window and the status line are checked after
// every key, scrolling and not.
TEST_F(MovementKeys, WindowAndStatusFollowEveryKeyAtOnce) {
  const std::vector<int> right = extendedKey(scanRight), left = extendedKey(scanLeft),
                         down = extendedKey(scanDown), up = extendedKey(scanUp),
                         pgDn = extendedKey(scanPgDn), pgUp = extendedKey(scanPgUp),
                         shiftTab = extendedKey(scanShiftTab), tab = {keyTab};
  // Fourteen keys that mix plain moves, scrolls and moves stopped at an edge.
  const std::vector<int> keys[] = {right, down, pgDn, pgDn, pgDn, tab,      tab,
                                   tab,   tab,  left, pgUp, up,   shiftTab, shiftTab};
  std::vector<int> typed;
  // One fresh run per prefix, 14 runs in all, each checked after its last key.
  for (const auto& key : keys) {
    // The prefix grows by one key each turn.
    typed = joined({typed, key});
    viewAfterFreshRun(typed);
    expectWindowAndStatusFollowTheView();
  }
}

TEST_F(MovementKeys, AKeyThatMovesNothingStillRepaints) {
  runKeys(repeated(extendedKey(scanUp), 10));  // the cursor on row 0, the window at the top
  // Marks on the window and the status line that only a repaint takes away.
  screenMemory.cells[5][5] = 0x4E21;
  screenMemory.cells[22][70] = 0x1F21;
  // commandLoop is called directly, so the view and the marks from the run above are still in
  // place when this one Up arrives.
  fakeKeys(extendedKey(scanUp));
  EXPECT_THROW(commandLoop(viewer), KeysRanOut);
  // The Up moved nothing; the cursor is still on row 0.
  EXPECT_EQ(viewer.mapView.cursorRow, 0);
  // The window and the status line show the map again, so both marks were painted over.
  expectWindowAndStatusFollowTheView();
}

}  // namespace
