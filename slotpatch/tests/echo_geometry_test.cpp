// The line's echo geometry on small screens: the wrap at the right edge, the scroll at the bottom,
// the way back over the echo and past the top of the screen.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "case_name.h"
#include "echo_geometry.h"

namespace {

using Place = std::pair<int, int>;  // row, column

// Places are (row, column) from 1 at the top left of the screen; a row of 0 is one that has
// scrolled above the top. cursor and lineHeadRow are where the echo ends and where the line's
// first row is.
struct GeometryCase {
  const char* what;
  int rows, cols;
  int headCells;           // text written before the line, one cell a character
  std::vector<int> cells;  // the line's characters
  int takeBack;            // characters taken back at the end
  Place cursor;
  int lineHeadRow;
  bool redrawTop;
  std::vector<Place> echoed;  // the characters left
};

// Worked case "scrolls at the bottom": on 2 rows of 5, the head fills row 1, five characters fill
// row 2, and the sixth scrolls the screen, so they move up to row 1, the sixth stands at (2,1),
// and the head row becomes 0. With 10 head cells on 10 columns the cursor waits at column 11, and
// a character of no width stands on column 10.
const GeometryCase geometryCases[] = {
    {"fits on its row", 5, 10, 3, {1, 1}, 0, {1, 6}, 1, false, {{1, 4}, {1, 5}}},
    {"wraps at the right edge",
     5,
     10,
     8,
     {1, 1, 1},
     0,
     {2, 2},
     1,
     false,
     {{1, 9}, {1, 10}, {2, 1}}},
    {"a wide character that does not fit starts the next row",
     5,
     10,
     9,
     {2},
     0,
     {2, 3},
     1,
     false,
     {{2, 1}}},
    {"a character of no width at a pending wrap stands on the last column",
     5,
     10,
     10,
     {0},
     0,
     {1, 11},
     1,
     false,
     {{1, 10}}},
    {"scrolls at the bottom",
     2,
     5,
     5,
     {1, 1, 1, 1, 1, 1},
     0,
     {2, 2},
     0,
     false,
     {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {2, 1}}},
    {"takes back on its row", 5, 10, 3, {1, 1, 1}, 2, {1, 5}, 1, false, {{1, 4}}},
    {"takes back over the wrap", 5, 10, 8, {1, 1, 1}, 2, {1, 10}, 1, false, {{1, 9}}},
    {"takes back a wide character", 5, 10, 3, {2, 1}, 2, {1, 4}, 1, false, {}},
    {"takes back past the top of the screen",
     2,
     5,
     3,
     std::vector<int>(12, 1),
     11,
     {1, 5},
     1,
     true,
     {{1, 4}}},
    {"takes back past the top with the text before the line still above",
     2,
     5,
     3,
     std::vector<int>(17, 1),
     12,
     {1, 4},
     0,
     true,
     {{0, 4}, {0, 5}, {1, 1}, {1, 2}, {1, 3}}},
    {"takes back within the screen after a scroll",
     2,
     5,
     3,
     std::vector<int>(12, 1),
     3,
     {2, 3},
     0,
     false,
     {{0, 4}, {0, 5}, {1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {2, 1}, {2, 2}}},
};

class EchoGeometryCase : public testing::TestWithParam<GeometryCase> {};

TEST_P(EchoGeometryCase, PlacesTheEchoAsTheTerminalDoes) {
  const GeometryCase& c = GetParam();
  EchoGeometry geometry;
  echoStart(geometry, c.rows, c.cols);
  // The head text is placed one cell at a time before echoLineStart, so the line starts where that
  // text ends.
  for (int i = 0; i < c.headCells; ++i) echoPlaceText(geometry, 1);
  echoLineStart(geometry);
  for (int cells : c.cells) echoAppend(geometry, cells);
  bool redrawTop = false;
  // Only a take-back reports redrawTop; with none it stays false. A take-back whose target has
  // scrolled above the screen sets it, and the line's head row then comes back as row 1 or 0.
  if (c.takeBack > 0) redrawTop = echoTakeBack(geometry, c.takeBack).redrawTop;

  EXPECT_EQ(Place(geometry.row, geometry.col), c.cursor);
  EXPECT_EQ(geometry.lineHeadRow, c.lineHeadRow);
  EXPECT_EQ(redrawTop, c.redrawTop);
  std::vector<Place> echoed;
  for (int i = 0; i < geometry.echoedCount; ++i)
    echoed.emplace_back(geometry.echoed[i].row, geometry.echoed[i].col);
  EXPECT_EQ(echoed, c.echoed);
}

INSTANTIATE_TEST_SUITE_P(Screens, EchoGeometryCase, testing::ValuesIn(geometryCases),
                         test_support::caseName<GeometryCase>);

TEST(EchoGeometry, TextStartsANewRowOnlyWhereItWraps) {
  EchoGeometry geometry;
  echoStart(geometry, 3, 4);
  int wraps = 0;
  // On 4 columns the 5th and 9th cells each start a new row, so 9 cells wrap twice and end at
  // (3,2).
  for (int i = 0; i < 9; ++i) wraps += echoPlaceText(geometry, 1) ? 1 : 0;
  EXPECT_EQ(wraps, 2);
  EXPECT_EQ(Place(geometry.row, geometry.col), Place(3, 2));
  // On the last row a new row scrolls the screen, so the cursor stays on row 3 and moves to column
  // 1.
  echoNextRow(geometry);
  EXPECT_EQ(Place(geometry.row, geometry.col), Place(3, 1));  // scrolled: the last row again
}

TEST(EchoGeometry, TakeBackGivesTheTargetItMovesTo) {
  EchoGeometry geometry;
  echoStart(geometry, 25, 80);
  echoLineStart(geometry);
  echoAppend(geometry, 1);
  EchoedChar second = echoAppend(geometry, 2);
  // Taking back the 2-cell character gives first as 1, the index of the first character taken
  // back, and its place as the target the cursor returns to.
  TakeBack takeBack = echoTakeBack(geometry, 1);
  EXPECT_EQ(takeBack.first, 1);
  EXPECT_EQ(Place(takeBack.target.row, takeBack.target.col), Place(second.row, second.col));
  EXPECT_EQ(Place(geometry.row, geometry.col), Place(1, 2));
}

}  // namespace
