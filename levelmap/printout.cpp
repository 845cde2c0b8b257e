// The printout: the whole map as a picture of characters, under a header, ending the page.
#include "printout.h"

#include <cstdio>

#include "level_map.h"
#include "platform.h"
#include "viewer.h"

void printMap() {
  char header[64];
  const int length =
      std::snprintf(header, sizeof header, "Vorn Tasil Map:  Episode %c   Level %c\r\n\n",
                    viewer.levelId.episode, viewer.levelId.level);
  printerWrite(header, static_cast<std::size_t>(length));
  for (const auto& row : viewer.levelMap) {
    for (MapCell cell : row) {
      const auto character = static_cast<unsigned char>(cellGlyph(cell) & 0xFF);
      printerWrite(&character, 1);
    }
    printerWrite("\r\n", 2);
  }
  printerWrite("\f", 1);
  printerFinish();
}
