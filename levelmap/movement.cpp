// Cursor movement: the cursor moves inside the window and the window scrolls at its margins.
#include "movement.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The free region between the margins; a cursor that lands outside it scrolls the window
// instead, when the window can take the whole step.
constexpr int firstFreeColumn = 20;
constexpr int lastFreeColumn = 60;
constexpr int firstFreeRow = 4;
constexpr int lastFreeRow = 16;

}  // namespace

void resetView(MapView& view) {
  view = {0, 0, 40, 10};
}

void moveCursor(MapView& v, std::int16_t dx, std::int16_t dy) {
  const int stepX = std::abs(dx);
  const int stepY = std::abs(dy);
  v.cursorColumn += dx;
  v.cursorRow += dy;
  if (v.cursorColumn < firstFreeColumn && stepX <= v.originColumn &&
      v.originColumn + dx <= maxOriginColumn) {
    v.cursorColumn -= dx;
    v.originColumn += dx;
  }
  if (v.cursorColumn < 0) v.cursorColumn = 0;
  if (v.cursorColumn > lastFreeColumn && maxOriginColumn - stepX >= v.originColumn &&
      v.originColumn + dx >= 0) {
    v.cursorColumn -= dx;
    v.originColumn += dx;
  }
  if (v.cursorColumn > windowColumns - 1) v.cursorColumn = windowColumns - 1;
  if (v.cursorRow < firstFreeRow && stepY <= v.originRow && v.originRow + dy <= maxOriginRow) {
    v.cursorRow -= dy;
    v.originRow += dy;
  }
  if (v.cursorRow < 0) v.cursorRow = 0;
  if (v.cursorRow > lastFreeRow && maxOriginRow - stepY >= v.originRow && v.originRow + dy >= 0) {
    v.cursorRow -= dy;
    v.originRow += dy;
  }
  if (v.cursorRow > windowRows - 1) v.cursorRow = windowRows - 1;
}

void placeCursor(MapView& view, int windowRow, int windowColumn) {
  view.cursorRow = static_cast<std::int16_t>(std::clamp(windowRow, 0, windowRows - 1));
  view.cursorColumn = static_cast<std::int16_t>(std::clamp(windowColumn, 0, windowColumns - 1));
}

void scrollWindow(MapView& view, int rows) {
  const int origin = std::clamp(view.originRow + rows, 0, maxOriginRow);
  const int cursor = view.cursorRow - (origin - view.originRow);
  view.originRow = static_cast<std::int16_t>(origin);
  view.cursorRow = static_cast<std::int16_t>(std::clamp(cursor, 0, windowRows - 1));
}
