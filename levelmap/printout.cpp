// The printout: the whole map as a picture of characters, under a header, ending the page.
#include "printout.h"

#include <cstdio>

#include "platform.h"

int printMap(const LevelMap& map, LevelId id) {
  char header[64];
  const int length = std::snprintf(
      header, sizeof header, "Vorn Tasil Map:  Episode %c   Level %c\r\n\n", id.episode, id.level);
  printerWrite(header, static_cast<std::size_t>(length));
  for (const auto& row : map) {
    for (MapCell cell : row) {
      const auto character = cellCode(cellGlyph(cell));
      printerWrite(&character, 1);
    }
    printerWrite("\r\n", 2);
  }
  printerWrite("\f", 1);
  return printerFinish();
}
