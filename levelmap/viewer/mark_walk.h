// Walking the map to the next or previous cell that carries some marks, in reading order.
#pragma once

#include "marks.h"

// From (row, column), the next (direction 1) or previous (-1) cell that carries one of kinds,
// wrapping at the map's ends; false when no other cell does.
bool findMarkedCell(const MapMarks& marks, CellMarks kinds, int direction, int& row, int& column);
