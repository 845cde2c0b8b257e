// Cursor movement: the cursor moves inside the window and the window scrolls at its margins.
#include <cstdlib>

#include "level_map.h"
#include "viewer.h"

void moveCursor(std::int16_t dx, std::int16_t dy) {
  MapView& v = viewer.mapView;
  const int stepX = std::abs(dx);
  const int stepY = std::abs(dy);
  v.cursorColumn += dx;
  v.cursorRow += dy;
  if (v.cursorColumn < 20 && stepX <= v.originColumn && v.originColumn + dx <= maxOriginColumn) {
    v.cursorColumn -= dx;
    v.originColumn += dx;
  }
  if (v.cursorColumn < 0) v.cursorColumn = 0;
  if (v.cursorColumn > 60 && maxOriginColumn - stepX >= v.originColumn &&
      v.originColumn + dx >= 0) {
    v.cursorColumn -= dx;
    v.originColumn += dx;
  }
  if (v.cursorColumn > windowColumns - 1) v.cursorColumn = windowColumns - 1;
  if (v.cursorRow < 4 && stepY <= v.originRow && v.originRow + dy <= maxOriginRow) {
    v.cursorRow -= dy;
    v.originRow += dy;
  }
  if (v.cursorRow < 0) v.cursorRow = 0;
  if (v.cursorRow > 16 && maxOriginRow - stepY >= v.originRow && v.originRow + dy >= 0) {
    v.cursorRow -= dy;
    v.originRow += dy;
  }
  if (v.cursorRow > windowRows - 1) v.cursorRow = windowRows - 1;
}
