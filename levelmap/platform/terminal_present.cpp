// The screen shown the way a CRT refreshes it: screen memory handed to ncurses a frame at a time
// (ncurses sends the difference), the frames of the flicker, and the notice of a terminal too
// small.
#include <curses.h>
#include <sys/ioctl.h>
#include <term.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "cp437.h"
#include "screen_memory.h"
#include "terminal.h"

namespace {

void drawCell(int row, int column, ScreenCell cell, std::uint8_t attribute) {
  attr_t attributes;
  short pair;
  cellLook(attribute, attributes, pair);
  const wchar_t text[2] = {cellCharacter(cellCode(cell)), L'\0'};
  cchar_t character;
  setcchar(&character, text, attributes, pair, nullptr);
  // At the terminal's bottom-right corner this reports an error after drawing; nothing to do.
  mvwadd_wch(stdscr, row, column, &character);
}

// LINES or COLUMNS, when set to a whole number above 0, stand for the window's size, as curses
// itself takes them.
int sizeFromEnvironment(const char* name, int measured) {
  const char* text = std::getenv(name);
  if (text == nullptr || *text == '\0') return measured;
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  return *end == '\0' && value > 0 && value <= INT_MAX ? static_cast<int>(value) : measured;
}

// A size the system cannot give keeps the one known before: at the start, the description's.
void measureTerminal() {
  winsize window = {};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &window) == 0 && window.ws_row > 0 && window.ws_col > 0)
    terminal.size = {window.ws_row, window.ws_col};
  terminal.size.height = sizeFromEnvironment("LINES", terminal.size.height);
  terminal.size.width = sizeFromEnvironment("COLUMNS", terminal.size.width);
}

}  // namespace

// Sent at once, through standard output as putp writes: curses has sent what it holds by then,
// since it sends all at the end of every update.
void setScrollRegion(int rows) {
  const char* region = tigetstr("csr");
  if (region == nullptr || region == reinterpret_cast<const char*>(-1)) return;
  putp(tiparm(region, 0, rows - 1));
  std::fflush(stdout);
}

// Curses scrolls a region as if the rows it knows were the whole terminal, and sets the terminal's
// region to them only when it starts or comes back; a terminal resets its region when resized.
// Setting the region moves the terminal's cursor: curses' next update starts with a clear screen,
// which puts the cursor where curses knows it.
void fitCursesToTerminal() {
  measureTerminal();
  const int height = std::min(terminal.size.height, cursesSizeBound.height);
  const int width = std::min(terminal.size.width, cursesSizeBound.width);
  if (is_term_resized(height, width)) resize_term(height, width);
  setScrollRegion(LINES);
  clearok(curscr, TRUE);
  terminal.tooSmall = terminal.size.height < screenRows || terminal.size.width < screenColumns;
}

// Hands ncurses the cells that changed since the last presentation; ncurses sends the difference.
// A blank shows only its background, so it is drawn in the colours of what stands left of it on
// the same background: text with blanks between then needs no colour change at every blank. That
// depends on the row's own cells alone, so a row moved by a scroll is drawn as before and ncurses
// can scroll it; a blank is drawn again when a cell left of it in its run changed.
void present() {
  terminal.writesBeforeFrame = -1;
  if (terminal.tooSmall) return;
  if (overviewShowing()) {
    presentOverview();
    return;
  }
  for (int r = 0; r < screenRows; ++r) {
    bool leftChanged = false;
    std::uint8_t leftAttribute = 0;
    for (int c = 0; c < screenColumns; ++c) {
      const ScreenCell cell = screenMemory.cells[r][c];
      const bool blank = isBlankCode(cellCode(cell));
      std::uint8_t attribute = cellAttribute(cell);
      if (blank && c > 0 && backgroundOf(leftAttribute) == backgroundOf(attribute))
        attribute = leftAttribute;
      const bool changed = terminal.redrawAll || cell != terminal.shown[r][c];
      if (changed || (leftChanged && blank)) drawCell(r, c, cell, attribute);
      terminal.shown[r][c] = cell;
      leftChanged = changed || (leftChanged && blank);
      leftAttribute = attribute;
    }
  }
  terminal.redrawAll = false;
  wmove(stdscr, screenMemory.cursorRow - 1, screenMemory.cursorColumn - 1);
  wrefresh(stdscr);
}

void showSizeNotice() {
  char notice[200];
  std::snprintf(notice, sizeof notice,
                "The level viewer needs a terminal of %d by %d; this one is %d by %d. "
                "Make it larger to go on, or press Esc to quit.",
                screenColumns, screenRows, terminal.size.width, terminal.size.height);
  werase(stdscr);
  int row = 0;
  int column = 0;
  for (char* word = std::strtok(notice, " "); word != nullptr; word = std::strtok(nullptr, " ")) {
    const int length = static_cast<int>(std::strlen(word));
    if (column > 0 && column + 1 + length > COLS) {
      ++row;
      column = 0;
    } else if (column > 0) {
      ++column;
    }
    mvwaddnstr(stdscr, row, column, word, COLS - column);
    column += length;
  }
  wrefresh(stdscr);
}

void sizeChanged() {
  fitCursesToTerminal();
  if (terminal.tooSmall) {
    showSizeNotice();
    return;
  }
  werase(stdscr);
  terminal.redrawAll = true;
  present();
}

void startFrame(std::int64_t now) {
  terminal.nextFrame += frameNanoseconds;
  if (terminal.nextFrame <= now) terminal.nextFrame = now + frameNanoseconds;
  const int phase = terminal.framePhase;
  terminal.framePhase = (phase + 1) % flickerCycleWrites;
  if (phase == 0)
    present();
  else
    terminal.writesBeforeFrame = phase;
}

void displayCellWritten() {
  if (terminal.writesBeforeFrame > 0 && --terminal.writesBeforeFrame == 0) present();
}

void displayBell() {
  if (terminal.started) beep();
}
