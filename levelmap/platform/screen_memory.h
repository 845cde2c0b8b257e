// Screen memory behind the console: the cells, the text cursor and the current attribute.
// Both the terminal and the in-memory console keep the screen here; only how it is shown differs.
#pragma once

#include "platform.h"

struct ScreenMemory {
  ScreenCell cells[screenRows][screenColumns];
  int cursorColumn;        // 1 to 80
  int cursorRow;           // 1 to 25
  std::uint8_t attribute;  // for text output and clearing
};

extern ScreenMemory screenMemory;

// Supplied by the display (terminal or fake): a cell has just been stored, the bell was rung.
void displayCellWritten();
void displayBell();
