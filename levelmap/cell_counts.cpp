// Counting by sorting: the cells' values sorted, their runs counted, the runs sorted by size.
#include "cell_counts.h"

#include <algorithm>

// Sorts a copy of the cells' values, counts the runs of equal values and then sorts the runs by
// count.
int countCellValues(const LevelMap& map, int bytes, CellCount (&counts)[mapRows * mapColumns]) {
  // Held static, so every call reuses and overwrites the same array, one entry per cell of the
  // map.
  static MapCell values[mapRows * mapColumns];
  int cells = 0;
  for (int r = 0; r < mapRows; ++r)
    for (int c = 0; c < mapColumns; ++c)
      if (cellInFile(bytes, r, c)) values[cells++] = map[r][c];
  std::sort(values, values + cells);
  int distinct = 0;
  // Sorting put equal values side by side, so each value either lengthens the last run or starts a
  // new one: sorted values 3, 3, 5 give {3, 2} then {5, 1}.
  for (int i = 0; i < cells; ++i) {
    if (distinct > 0 && counts[distinct - 1].value == values[i])
      ++counts[distinct - 1].count;
    else
      counts[distinct++] = {values[i], 1};
  }
  std::sort(counts, counts + distinct, [](const CellCount& a, const CellCount& b) {
    return a.count != b.count ? a.count > b.count : a.value < b.value;
  });
  return distinct;
}
