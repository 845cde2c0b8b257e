// Cursor movement: the cursor moves inside the window and the window scrolls at its margins.
#pragma once

#include <cstdint>

#include "level_map.h"

constexpr int windowRows = 20;
constexpr int windowColumns = 80;
constexpr int maxOriginColumn = mapColumns - windowColumns;  // 48
constexpr int maxOriginRow = mapRows - windowRows;           // 70

struct MapView {
  std::int16_t originColumn;  // map column in window column 0, 0 to 48
  std::int16_t originRow;     // map row in window row 0, 0 to 70
  std::int16_t cursorColumn;  // 0 to 79 inside the window
  std::int16_t cursorRow;     // 0 to 19 inside the window
};

// The view a newly loaded level starts in: the map's top-left corner, the cursor in the middle.
void resetView(MapView& view);

// Moves the view by dx map columns to the right and dy map rows down.
void moveCursor(MapView& view, std::int16_t dx, std::int16_t dy);

// The mouse: the cursor put on a cell of the window, which stays; the window moved by rows map
// rows down (up when negative), as far as the map goes, the cursor on its map cell while that is
// in the window, else on the window's nearest row.
void placeCursor(MapView& view, int windowRow, int windowColumn);
void scrollWindow(MapView& view, int rows);
