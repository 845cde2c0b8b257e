// The mouse in the viewer: a press puts the cursor on a window cell, the wheel scrolls the map by
// three rows; presses below the window, and mouse events at the level prompt, do nothing.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "case_name.h"
#include "fake_platform.h"
#include "key_script.h"
#include "level_map.h"
#include "movement.h"
#include "screen_memory.h"
#include "test_levels.h"
#include "viewer.h"

namespace {

// The tests' own viewer, started afresh by each test.
Viewer viewer;

struct WheelCase {
  const char* what;
  MapView start;
  int rows;
  MapView expected;  // origin column, origin row, cursor column, cursor row
};

class Wheel : public ::testing::TestWithParam<WheelCase> {};

TEST_P(Wheel, MovesTheWindowAndKeepsTheCursorOnItsCell) {
  MapView view = GetParam().start;
  scrollWindow(view, GetParam().rows);
  EXPECT_EQ(view.originColumn, GetParam().expected.originColumn);
  EXPECT_EQ(view.originRow, GetParam().expected.originRow);
  EXPECT_EQ(view.cursorColumn, GetParam().expected.cursorColumn);
  EXPECT_EQ(view.cursorRow, GetParam().expected.cursorRow);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, Wheel,
    ::testing::Values(
        WheelCase{"down from the top", {5, 0, 40, 10}, 3, {5, 3, 40, 7}},
        WheelCase{"up back again", {5, 3, 40, 7}, -3, {5, 0, 40, 10}},
        WheelCase{"up at the top", {5, 0, 40, 10}, -3, {5, 0, 40, 10}},
        WheelCase{"up one row from the top", {5, 1, 40, 10}, -3, {5, 0, 40, 11}},
        WheelCase{"down at the bottom", {0, maxOriginRow, 3, 19}, 3, {0, maxOriginRow, 3, 19}},
        WheelCase{"down two rows from the bottom",
                  {0, maxOriginRow - 2, 3, 4},
                  3,
                  {0, maxOriginRow, 3, 2}},
        WheelCase{"down with the cursor on the top row", {0, 10, 0, 1}, 3, {0, 13, 0, 0}},
        WheelCase{"up with the cursor on the bottom row", {0, 10, 0, 18}, -3, {0, 7, 0, 19}},
        WheelCase{"down past the cursor's cell", {0, 10, 0, 0}, 3, {0, 13, 0, 0}},
        WheelCase{"up past the cursor's cell", {0, 10, 0, 19}, -3, {0, 7, 0, 19}}),
    test_support::caseName<WheelCase>);

int press(int row, int column) {
  return mouseEntry(MouseAction::press, row, column);
}
const int wheelUp = mouseEntry(MouseAction::wheelUp, 5, 5);
const int wheelDown = mouseEntry(MouseAction::wheelDown, 5, 5);

class MouseInViewer : public ::testing::Test {
 protected:
  void SetUp() override {
    fakeReset();
    startViewer(viewer, {});
    fakeFile("worldal1.vt1", letterLevel());
  }

  // Started, the view set as earlier moves could have left it, then the command loop on the keys.
  void runFrom(const MapView& view, const std::vector<int>& keys) {
    setUpScreen();
    loadShownLevel(viewer);
    viewer.mapView = view;
    drawWindow(viewer);
    fakeKeys(keys);
    EXPECT_THROW(commandLoop(viewer), KeysRanOut);
  }

  static std::string position() { return fakeRowText(23, 58, 74); }

  static std::string positionOf(const MapView& v) {
    char text[32];
    std::snprintf(text, sizeof text, "Position: %03d, %02d", v.originColumn + v.cursorColumn,
                  v.originRow + v.cursorRow);
    return text;
  }

  static void expectWindowAt(int originRow, int originColumn) {
    for (int r = 0; r < windowRows; ++r)
      for (int c = 0; c < windowColumns; ++c)
        ASSERT_EQ(screenMemory.cells[r][c] & 0xFF, 'A' + (originRow + r + originColumn + c) % 26)
            << r << "," << c;
  }
};

TEST_F(MouseInViewer, APressPutsTheCursorOnTheCellAndTheWindowStays) {
  const struct {
    const char* what;
    int row, column;
  } cells[] = {{"top left", 0, 0},
               {"bottom right", 19, 79},
               {"inside the margins", 2, 70},
               {"the cursor's own", 8, 40},
               {"beside it", 8, 41}};
  for (const auto& cell : cells) {
    SetUp();
    runFrom({30, 40, 40, 8}, {press(cell.row, cell.column)});
    EXPECT_EQ(viewer.mapView.originColumn, 30) << cell.what;
    EXPECT_EQ(viewer.mapView.originRow, 40) << cell.what;
    EXPECT_EQ(viewer.mapView.cursorColumn, cell.column) << cell.what;
    EXPECT_EQ(viewer.mapView.cursorRow, cell.row) << cell.what;
    EXPECT_EQ(position(), positionOf(viewer.mapView)) << cell.what;
    expectWindowAt(40, 30);
  }
}

TEST_F(MouseInViewer, PressesOffTheWindowDoNothing) {
  for (const int row : {20, 22, 24}) {
    SetUp();
    runFrom({30, 40, 40, 8}, {press(row, 10)});
    EXPECT_EQ(viewer.mapView.cursorColumn, 40) << row;
    EXPECT_EQ(viewer.mapView.cursorRow, 8) << row;
  }
  // A terminal wider than the screen reports columns past the window's.
  SetUp();
  runFrom({30, 40, 40, 8}, {press(3, 80), press(3, 120)});
  EXPECT_EQ(viewer.mapView.cursorColumn, 40);
  EXPECT_EQ(position(), "Position: 070, 48");
}

TEST_F(MouseInViewer, TheWheelScrollsAndTheStatusLineFollows) {
  runFrom({10, 0, 40, 10}, {wheelDown, wheelDown});
  EXPECT_EQ(viewer.mapView.originRow, 6);
  EXPECT_EQ(viewer.mapView.cursorRow, 4);
  EXPECT_EQ(position(), "Position: 050, 10");
  expectWindowAt(6, 10);
  SetUp();
  runFrom({10, 0, 40, 1}, {wheelDown});
  EXPECT_EQ(position(), "Position: 050, 03");
  SetUp();
  runFrom({10, 2, 40, 10}, {wheelUp, wheelUp});
  EXPECT_EQ(viewer.mapView.originRow, 0);
  EXPECT_EQ(position(), "Position: 050, 12");
  expectWindowAt(0, 10);
}

// Clicks and wheel steps are not keys: the prompt waits on for its two.
TEST_F(MouseInViewer, ThePromptPassesOverMouseEvents) {
  runFrom({10, 20, 40, 10},
          {'L', press(1, 1), wheelDown, '2', wheelUp, press(2, 2), 'C', press(5, 5)});
  EXPECT_EQ(viewer.levelId.episode, '2');
  EXPECT_EQ(viewer.levelId.level, 'C');
  // The click after the prompt counts, on the level the prompt loaded.
  EXPECT_EQ(viewer.mapView.cursorRow, 5);
  EXPECT_EQ(viewer.mapView.cursorColumn, 5);
}

// The terminal sends only the cells that change, so the same writes mean the same bytes.
TEST_F(MouseInViewer, AClickRepaintsWhatACursorMoveRepaints) {
  runFrom({10, 20, 40, 10}, {});
  const int before = fakeCellWrites();
  SetUp();
  runFrom({10, 20, 40, 10}, extendedKey(scanRight));
  const int byKey = fakeCellWrites() - before;
  SetUp();
  runFrom({10, 20, 40, 10}, {press(10, 41)});
  EXPECT_EQ(fakeCellWrites() - before, byKey);
  EXPECT_EQ(position(), "Position: 051, 30");
}

}  // namespace
