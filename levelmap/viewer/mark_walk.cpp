// The walk over the marks in reading order, from the cell after the start round to the start.
#include "mark_walk.h"

bool findMarkedCell(const MapMarks& marks, CellMarks kinds, int direction, int& row, int& column) {
  constexpr int cells = mapRows * mapColumns;
  const int start = row * mapColumns + column;
  for (int step = 1; step < cells; ++step) {
    const int at = ((start + direction * step) % cells + cells) % cells;
    if ((marks[at / mapColumns][at % mapColumns] & kinds) != 0) {
      row = at / mapColumns;
      column = at % mapColumns;
      return true;
    }
  }
  return false;
}
