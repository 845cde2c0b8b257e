// How often each cell value stands in a map: for --stats, and for any legend of a map's cells.
#pragma once

#include "level_map.h"

struct CellCount {
  MapCell value;
  int count;
};

// The distinct values of the cells the file held (the first bytes / 2 cells in reading order),
// most frequent first, then by value; gives how many there are.
int countCellValues(const LevelMap& map, int bytes, CellCount (&counts)[mapRows * mapColumns]);
