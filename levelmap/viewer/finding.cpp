// The search, the walk from mark to mark and the go-to, with what row 24 says of them.
#include "finding.h"

#include <cstdio>

#include "command_notices.h"
#include "prompt.h"

namespace {

// Where a cell found is put when the window must move to show it.
constexpr int centreColumn = windowColumns / 2;  // 40
constexpr int centreRow = windowRows / 2;        // 10
constexpr int lastOffset = levelFileBytes - 1;   // 23,039, 59FF

// Room for what the prompts take, and a little over, so that too long an answer is seen.
constexpr int answerSize = 24;

// Gives -1 for any character that is not a hex digit, in either case; parseSearch and parseGoTo
// stop or fail on that.
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

const char* skipSpaces(const char* text) {
  while (*text == ' ') ++text;
  return text;
}

// A decimal number of at most six digits, so that no typed number overflows.
bool readDecimal(const char*& text, int& value) {
  // At least one digit is needed, so an empty field or a sign fails; on success text is left on
  // the first non-digit.
  if (!isDigit(*text)) return false;
  value = 0;
  for (int digits = 0; isDigit(*text); ++text, ++digits) {
    // A seventh digit fails the whole read, so 1234567 gives false; the caller then rejects the
    // answer, so where text was left does not matter.
    if (digits == 6) return false;
    value = value * 10 + (*text - '0');
  }
  return true;
}

int cursorMapRow(const MapView& view) {
  return view.originRow + view.cursorRow;
}
int cursorMapColumn(const MapView& view) {
  return view.originColumn + view.cursorColumn;
}

// The stops of ] and [; markSelected is left out, so a selection on its own gives no stop.
constexpr CellMarks walkedMarks = markDiffers | markChanged | markMatch | markEdited;

// The search is kept in the viewer for matchesNotice. Earlier matches are replaced, not added to,
// because markMatches takes markMatch off every cell that does not match.
Reaction search(Viewer& viewer, MapCell value, bool kindOnly) {
  viewer.infoRowLive = true;
  viewer.searched = true;
  viewer.searchedValue = value;
  viewer.searchedKind = kindOnly;
  markMatches(viewer.levelMap, viewer.marks, value, kindOnly);
  return reaction::repaintWindow;
}

// The walk starts from the cursor's map cell, so that cell is tried last, after a full round.
Reaction walk(Viewer& viewer, int step) {
  viewer.infoRowLive = true;
  MapView& view = viewer.mapView;
  int row = cursorMapRow(view);
  int column = cursorMapColumn(view);
  bool wrapped = false;
  if (!findMarked(viewer.marks, walkedMarks, step, row, column, wrapped)) {
    sayOnInfoRow(viewer, "no marked cells");
    return reaction::repaintWindow;
  }
  // The cell is still shown after a wrap; when only the cursor's own cell is marked, the walk
  // comes back to it with wrapped set.
  if (wrapped) sayOnInfoRow(viewer, step > 0 ? "from the top again" : "from the bottom again");
  showCell(view, row, column);
  return reaction::repaintWindow;
}

}  // namespace

// Digits are read most significant first. A fifth digit or a non-hex character fails at once, and
// 0, 1 or 3 digits fail after the loop: "1a" gives 0x1A as a kind, "01A3" the exact value 0x01A3.
bool parseSearch(const char* text, MapCell& value, bool& kindOnly) {
  int digits = 0;
  unsigned parsed = 0;
  for (; text[digits] != '\0'; ++digits) {
    const int digit = hexDigit(text[digits]);
    if (digit < 0 || digits == 4) return false;
    parsed = parsed << 4 | static_cast<unsigned>(digit);
  }
  if (digits != 2 && digits != 4) return false;
  value = static_cast<MapCell>(parsed);
  kindOnly = digits == 2;
  return true;
}

// In kind mode only the low byte is compared, so the value 0x1A matches both 0x001A and 0x071A.
// Each cell's other marks are kept.
int markMatches(const LevelMap& map, MapMarks& marks, MapCell value, bool kindOnly) {
  const MapCell mask = kindOnly ? 0x00FF : 0xFFFF;
  int count = 0;
  for (int r = 0; r < mapRows; ++r)
    for (int c = 0; c < mapColumns; ++c) {
      const bool match = (map[r][c] & mask) == value;
      CellMarks& cell = marks[r][c];
      cell = static_cast<CellMarks>(match ? cell | markMatch : cell & ~markMatch);
      count += match ? 1 : 0;
    }
  return count;
}

// Cells are walked as one index, row * mapColumns + column. With a step of 1 or -1, at stays
// within one round of the map, so adding cells once before % brings it back in range. The last
// try, i == cells, is the start cell itself.
bool findMarked(const MapMarks& marks, CellMarks kinds, int step, int& row, int& column,
                bool& wrapped) {
  constexpr int cells = mapRows * mapColumns;
  const int from = row * mapColumns + column;
  wrapped = false;
  for (int i = 1; i <= cells; ++i) {
    int at = from + step * i;
    if (at < 0 || at >= cells) {
      wrapped = true;
      at = (at + cells) % cells;
    }
    if ((marks[at / mapColumns][at % mapColumns] & kinds) != 0) {
      row = at / mapColumns;
      column = at % mapColumns;
      return true;
    }
  }
  // Reset so that a failed walk never reports a wrap.
  wrapped = false;
  return false;
}

// Near the map's edges the clamp keeps the cell off centre. For column 5, 5 - 40 = -35 clamps to
// 0, so the cursor lands on window column 5.
void showCell(MapView& view, int row, int column) {
  const bool inWindow = row >= view.originRow && row < view.originRow + windowRows &&
                        column >= view.originColumn && column < view.originColumn + windowColumns;
  if (!inWindow) {
    const auto clamp = [](int value, int highest) {
      return value < 0 ? 0 : value > highest ? highest : value;
    };
    view.originColumn = static_cast<std::int16_t>(clamp(column - centreColumn, maxOriginColumn));
    view.originRow = static_cast<std::int16_t>(clamp(row - centreRow, maxOriginRow));
  }
  view.cursorColumn = static_cast<std::int16_t>(column - view.originColumn);
  view.cursorRow = static_cast<std::int16_t>(row - view.originRow);
}

// Leading spaces are skipped, and '@' chooses a hex offset over COLUMN,ROW. row and column are
// written only on success.
bool parseGoTo(const char* text, int& row, int& column, char* why, std::size_t size) {
  const char* at = skipSpaces(text);
  if (*at == '@') {
    const char* digits = skipSpaces(at + 1);
    long offset = 0;
    int count = 0;
    for (; hexDigit(*digits) >= 0; ++digits, ++count)
      if (offset <= lastOffset) offset = offset << 4 | hexDigit(*digits);
    // At least one digit and only spaces after them: "@ 12 " passes, while "@" and "@12x" fail.
    if (count == 0 || *skipSpaces(digits) != '\0') {
      std::snprintf(why, size, "an offset is hex digits after @, as in @0A50");
      return false;
    }
    if (offset > lastOffset) {
      std::snprintf(why, size, "offset %s is past the file's last byte, %04X", skipSpaces(at + 1),
                    lastOffset);
      return false;
    }
    // The offset is halved, so an odd offset gives the same cell as the even one before it: @0A50
    // and @0A51 both give cell 1320.
    const int cell = static_cast<int>(offset) / 2;
    row = cell / mapColumns;
    column = cell % mapColumns;
    return true;
  }
  int x = 0;
  int y = 0;
  // The steps run in order, each moving at past what it read. The row is looked for only after a
  // column and a comma, with spaces allowed around the comma and at the end.
  const bool read = readDecimal(at, x) && *(at = skipSpaces(at)) == ',' &&
                    readDecimal(at = skipSpaces(at + 1), y) && *skipSpaces(at) == '\0';
  if (!read) {
    std::snprintf(why, size, "go to takes COLUMN,ROW as in 40,10, or @OFFSET in hex");
    return false;
  }
  // Only upper bounds are checked, since readDecimal takes no sign and never gives a negative
  // number.
  if (x >= mapColumns) {
    std::snprintf(why, size, "column %d is off the map: 0 to %d", x, mapColumns - 1);
    return false;
  }
  if (y >= mapRows) {
    std::snprintf(why, size, "row %d is off the map: 0 to %d", y, mapRows - 1);
    return false;
  }
  row = y;
  column = x;
  return true;
}

// Always looks for the cursor cell's full value, never its kind alone.
Reaction matchCursorCell(Viewer& viewer, const InputEvent&) {
  const MapView& view = viewer.mapView;
  return search(viewer, viewer.levelMap[cursorMapRow(view)][cursorMapColumn(view)], false);
}

Reaction searchCells(Viewer& viewer, const InputEvent&) {
  char answer[answerSize];
  // When askOnInfoRow gives false, nothing is searched and the marks stay as they were.
  if (!askOnInfoRow(viewer, "Find (4 hex digits: a cell, 2: a kind):", answer, sizeof answer))
    return reaction::repaintWindow;
  MapCell value = 0;
  bool kindOnly = false;
  if (!parseSearch(answer, value, kindOnly)) {
    sayOnInfoRow(viewer, "find takes 4 hex digits (a cell value) or 2 (a kind)");
    return reaction::repaintWindow;
  }
  return search(viewer, value, kindOnly);
}

Reaction nextMark(Viewer& viewer, const InputEvent&) {
  return walk(viewer, 1);
}

Reaction previousMark(Viewer& viewer, const InputEvent&) {
  return walk(viewer, -1);
}

// Only changes and matches are taken off; differences, edits and the selection stay. Clearing
// searched and anyChanged takes both notices off row 24.
Reaction clearFoundMarks(Viewer& viewer, const InputEvent&) {
  viewer.infoRowLive = true;
  clearMarks(viewer.marks, markChanged | markMatch);
  viewer.anyChanged = false;
  viewer.searched = false;
  return reaction::repaintWindow;
}

Reaction goToPlace(Viewer& viewer, const InputEvent&) {
  char answer[answerSize];
  if (!askOnInfoRow(viewer, "Go to (COLUMN,ROW or @OFFSET):", answer, sizeof answer))
    return reaction::repaintWindow;
  int row = 0;
  int column = 0;
  // On a bad answer the reason goes into viewer.notice and the cursor does not move.
  if (!parseGoTo(answer, row, column, viewer.notice, sizeof viewer.notice))
    return reaction::repaintWindow;
  showCell(viewer.mapView, row, column);
  return reaction::repaintWindow;
}

// The count is taken from the marks at each call instead of being kept from markMatches.
void matchesNotice(const Viewer& viewer, Notices& notices) {
  if (!viewer.searched) return;
  const int count = countMarks(viewer.marks, markMatch);
  const char* cells = count == 1 ? "cell" : "cells";
  if (viewer.searchedKind)
    addNotice(notices, 1, "%d %s of kind %02X", count, cells, viewer.searchedValue);
  else
    addNotice(notices, 1, "%d %s %04X", count, cells, viewer.searchedValue);
}

// Shown only while anyChanged is set, with the count of cells marked markChanged.
void changedNotice(const Viewer& viewer, Notices& notices) {
  if (viewer.anyChanged) addNotice(notices, 1, "%d changed", countMarks(viewer.marks, markChanged));
}
