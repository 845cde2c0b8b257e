// Text output and cell access over screen memory, as a PC text screen behaves.
#include "screen_memory.h"

#include <cstdarg>
#include <cstdio>

ScreenMemory screenMemory = {{}, 1, 1, 0x07};

namespace {

constexpr ScreenCell blankIn(std::uint8_t attribute) {
  return static_cast<ScreenCell>(attribute << 8 | ' ');
}

void storeCell(int row, int column, ScreenCell cell) {
  screenMemory.cells[row][column] = cell;
  displayCellWritten();
}

void scrollUp() {
  for (int r = 1; r < screenRows; ++r)
    for (int c = 0; c < screenColumns; ++c) storeCell(r - 1, c, screenMemory.cells[r][c]);
  for (int c = 0; c < screenColumns; ++c)
    storeCell(screenRows - 1, c, blankIn(screenMemory.attribute));
}

void lineFeed() {
  if (screenMemory.cursorRow < screenRows)
    ++screenMemory.cursorRow;
  else
    scrollUp();
}

}  // namespace

void setTextAttribute(std::uint8_t attribute) {
  screenMemory.attribute = attribute;
}

void clearScreen() {
  for (int r = 0; r < screenRows; ++r)
    for (int c = 0; c < screenColumns; ++c) storeCell(r, c, blankIn(screenMemory.attribute));
  screenMemory.cursorColumn = 1;
  screenMemory.cursorRow = 1;
}

void moveTextCursor(int column, int row) {
  if (column < 1 || column > screenColumns || row < 1 || row > screenRows) return;
  screenMemory.cursorColumn = column;
  screenMemory.cursorRow = row;
}

void writeChar(std::uint8_t code) {
  // The only codes text output acts on; every other code, control codes included, is drawn.
  switch (code) {
    case '\a': displayBell(); return;
    case '\b':
      if (screenMemory.cursorColumn > 1) --screenMemory.cursorColumn;
      return;
    case '\n': lineFeed(); return;
    case '\r': screenMemory.cursorColumn = 1; return;
    default: break;
  }
  storeCell(screenMemory.cursorRow - 1, screenMemory.cursorColumn - 1,
            static_cast<ScreenCell>(screenMemory.attribute << 8 | code));
  if (++screenMemory.cursorColumn > screenColumns) {
    screenMemory.cursorColumn = 1;
    lineFeed();
  }
}

void writeFormatted(const char* format, ...) {
  char text[256];
  va_list arguments;
  va_start(arguments, format);
  int length = std::vsnprintf(text, sizeof text, format, arguments);
  va_end(arguments);
  if (length < 0) return;
  if (length >= static_cast<int>(sizeof text)) length = sizeof text - 1;
  for (int i = 0; i < length; ++i) writeChar(static_cast<std::uint8_t>(text[i]));
}

// One text mode here: colour 80x25, so the colour buffer is the one on display.
int currentTextMode() {
  return 3;
}

// The screen memory is the one buffer on display, whatever the mode.
void selectScreenBuffer(int) {}

ScreenCell readCell(int row, int column) {
  if (row < 0 || row >= screenRows || column < 0 || column >= screenColumns) return 0;
  return screenMemory.cells[row][column];
}

void writeCell(int row, int column, ScreenCell cell) {
  if (row < 0 || row >= screenRows || column < 0 || column >= screenColumns) return;
  storeCell(row, column, cell);
}
