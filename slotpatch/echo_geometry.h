// Where the console's output and the line's echo stand on the screen, as pure functions of the
// screen's size and what was written: the terminal wraps at the right edge and scrolls at the
// bottom, and the console mirrors that to move the cursor back over the echo.
#pragma once

#include "line_editor.h"

struct EchoedChar {
  int row, col;  // where its first cell stands; a row below 1 has scrolled away
  int cells;
};

struct EchoGeometry {
  int rows, cols;
  int row, col;     // the cursor as our output left it; col is cols + 1 at a pending wrap
  int lineHeadRow;  // the row of the text before the line input
  EchoedChar echoed[lineMaxChars];
  int echoedCount;
};

// Where the cursor goes to take characters back; the screen is cleared from there.
struct TakeBack {
  int first;       // the first echoed character taken back
  bool redrawTop;  // it had scrolled away: its row came back as row 1, to be drawn anew
  EchoedChar target;
};

// An empty screen of that size, the cursor at its top left.
void echoStart(EchoGeometry& geometry, int rows, int cols);
// The cursor to column 1 of the next row; at the bottom the screen scrolls up by one row.
void echoNextRow(EchoGeometry& geometry);
// One character of text output; gives true when it started a new row.
bool echoPlaceText(EchoGeometry& geometry, int cells);
// The line input starts at the cursor.
void echoLineStart(EchoGeometry& geometry);
// One echoed character of the line; gives where it stands.
EchoedChar echoAppend(EchoGeometry& geometry, int cells);
// Takes back the last count echoed characters and moves the cursor to where the first stood.
// When that row had scrolled away, the rows move so that it is row 1 again.
TakeBack echoTakeBack(EchoGeometry& geometry, int count);
