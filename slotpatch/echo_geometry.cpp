// The line's echo geometry: wraps, scrolls and the way back over the echo, without any terminal.
#include "echo_geometry.h"

void echoStart(EchoGeometry& geometry, int rows, int cols) {
  geometry.rows = rows;
  geometry.cols = cols;
  geometry.row = 1;
  geometry.col = 1;
  geometry.lineHeadRow = 1;
  geometry.echoedCount = 0;
}

void echoNextRow(EchoGeometry& geometry) {
  geometry.col = 1;
  if (geometry.row < geometry.rows) {
    ++geometry.row;
    return;
  }
  --geometry.lineHeadRow;
  for (int i = 0; i < geometry.echoedCount; ++i) --geometry.echoed[i].row;
}

// Mirrors the terminal's automatic margins: a character that does not fit starts the next row.
bool echoPlaceText(EchoGeometry& geometry, int cells) {
  bool wraps = cells > 0 && geometry.col + cells - 1 > geometry.cols;
  if (wraps) echoNextRow(geometry);
  geometry.col += cells;
  return wraps;
}

void echoLineStart(EchoGeometry& geometry) {
  geometry.lineHeadRow = geometry.row;
  geometry.echoedCount = 0;
}

EchoedChar echoAppend(EchoGeometry& geometry, int cells) {
  if (cells > 0 && geometry.col + cells - 1 > geometry.cols) echoNextRow(geometry);
  // A character of no width at a pending wrap stands on the last column.
  int col = geometry.col > geometry.cols ? geometry.cols : geometry.col;
  EchoedChar placed{geometry.row, col, cells};
  if (geometry.echoedCount < lineMaxChars) geometry.echoed[geometry.echoedCount++] = placed;
  geometry.col += cells;
  return placed;
}

TakeBack echoTakeBack(EchoGeometry& geometry, int count) {
  int first = geometry.echoedCount - (count < geometry.echoedCount ? count : geometry.echoedCount);
  TakeBack takeBack{first, false, {geometry.row, geometry.col, 0}};
  if (first == geometry.echoedCount) return takeBack;
  // The screen cannot scroll back: the rows move down until the target's row is the top one.
  if (geometry.echoed[first].row < 1) {
    int shift = 1 - geometry.echoed[first].row;
    geometry.lineHeadRow += shift;
    for (int i = 0; i <= first; ++i) geometry.echoed[i].row += shift;
    takeBack.redrawTop = true;
  }
  takeBack.target = geometry.echoed[first];
  geometry.row = takeBack.target.row;
  geometry.col = takeBack.target.col;
  geometry.echoedCount = first;
  return takeBack;
}
