// The overview on the terminal: its characters kept beside the screen memory and handed to
// ncurses, a frame at a time, only where they changed, within the terminal's size and the
// overview's maximum.
#include <curses.h>

#include "terminal.h"

namespace {

struct Overview {
  bool shown;
  OverviewCell cells[overviewMaxRows][overviewMaxColumns];
  OverviewCell presented[overviewMaxRows][overviewMaxColumns];  // as last handed to ncurses
};

Overview overview;

bool same(const OverviewCell& a, const OverviewCell& b) {
  return a.upper == b.upper && a.lower == b.lower && a.text == b.text;
}

void drawOverviewCell(int row, int column, const OverviewCell& cell) {
  // Without UTF-8 there is no half block: a blank in the upper colour stands for both.
  const bool halfBlock = cell.text == '\0';
  wchar_t text[2] = {halfBlock ? L'\u2580' : static_cast<wchar_t>(cell.text), L'\0'};
  std::uint32_t foreground = cell.upper;
  std::uint32_t background = cell.lower;
  if (halfBlock && !terminal.utf8) {
    text[0] = L' ';
    background = cell.upper;
  }
  attr_t attributes;
  int pair;
  overviewLook(foreground, background, attributes, pair);
  cchar_t character;
  setcchar(&character, text, attributes, 0, &pair);
  mvwadd_wch(stdscr, row, column, &character);
}

}  // namespace

void overviewSize(int& columns, int& rows) {
  columns = COLS < overviewMaxColumns ? COLS : overviewMaxColumns;
  rows = LINES < overviewMaxRows ? LINES : overviewMaxRows;
}

void overviewShow(bool shown) {
  for (auto& row : overview.cells)
    for (OverviewCell& cell : row) cell = {0, 0, ' '};
  overview.shown = shown;
  // Both the overview and the screen are drawn whole onto a cleared terminal when they start.
  if (terminal.started && !terminal.tooSmall) werase(stdscr);
  terminal.redrawAll = true;
  terminal.presentAtWait = true;
  if (terminal.started) curs_set(shown ? 0 : 1);
}

void overviewPut(int row, int column, OverviewCell cell) {
  if (row >= 0 && row < overviewMaxRows && column >= 0 && column < overviewMaxColumns)
    overview.cells[row][column] = cell;
}

bool overviewShowing() {
  return overview.shown;
}

void presentOverview() {
  int columns;
  int rows;
  overviewSize(columns, rows);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      const OverviewCell& cell = overview.cells[r][c];
      if (terminal.redrawAll || !same(cell, overview.presented[r][c])) drawOverviewCell(r, c, cell);
      overview.presented[r][c] = cell;
    }
  terminal.redrawAll = false;
  wrefresh(stdscr);
}
