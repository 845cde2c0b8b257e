// The edit steps: each records the cells it changed with their old and new values.
#include "edit_history.h"

#include <algorithm>

namespace {

// A new step drops the steps that could have been redone; if the saved state was among them, no
// position of the history is the file on disk any more.
void beginStep(EditHistory& history) {
  // For example, five steps with position 3: changes are cut at stepEnds[2], two step ends are
  // dropped, and a savedPosition of 4 becomes -1.
  const auto position = static_cast<std::size_t>(history.position);
  if (history.stepEnds.size() > position) {
    history.changes.resize(position == 0 ? 0 : history.stepEnds[position - 1]);
    history.stepEnds.resize(position);
    if (history.savedPosition > history.position) history.savedPosition = -1;
  }
}

void change(LevelMap& map, EditHistory& history, int row, int column, MapCell value) {
  MapCell& cell = map[row][column];
  // An unchanged cell is not recorded, so a fill over cells already holding the value may leave
  // the step empty.
  if (cell == value) return;
  history.changes.push_back(
      {static_cast<std::int16_t>(row), static_cast<std::int16_t>(column), cell, value});
  cell = value;
}

// Closes the step begun; a step that changed nothing is no step.
bool endStep(EditHistory& history) {
  // The step begun starts where the last closed step ended; an empty one adds no step end and
  // leaves position where it was.
  const std::size_t start = history.stepEnds.empty() ? 0 : history.stepEnds.back();
  if (history.changes.size() == start) return false;
  history.stepEnds.push_back(history.changes.size());
  ++history.position;
  return true;
}

std::size_t stepStart(const EditHistory& history, int step) {
  return step == 0 ? 0 : history.stepEnds[static_cast<std::size_t>(step - 1)];
}

CellRect touchedBy(const EditHistory& history, int step) {
  // The rectangle starts inverted, so the first change sets every side; endStep keeps steps from
  // being empty.
  CellRect rect = {mapRows, mapColumns, -1, -1};
  for (std::size_t i = stepStart(history, step);
       i < history.stepEnds[static_cast<std::size_t>(step)]; ++i) {
    const CellChange& c = history.changes[i];
    rect = {std::min<int>(rect.top, c.row), std::min<int>(rect.left, c.column),
            std::max<int>(rect.bottom, c.row), std::max<int>(rect.right, c.column)};
  }
  return rect;
}

}  // namespace

CellRect spannedRect(int row1, int column1, int row2, int column2) {
  return {std::min(row1, row2), std::min(column1, column2), std::max(row1, row2),
          std::max(column1, column2)};
}

bool historyModified(const EditHistory& history) {
  // A savedPosition of -1 never equals a position, which is 0 or more, so the map stays modified
  // until the next markHistorySaved.
  return history.position != history.savedPosition;
}

void markHistorySaved(EditHistory& history) {
  history.savedPosition = history.position;
}

void clearHistory(EditHistory& history) {
  history.changes.clear();
  history.stepEnds.clear();
  history.position = 0;
  history.savedPosition = 0;
}

bool putCell(LevelMap& map, EditHistory& history, int row, int column, MapCell value) {
  beginStep(history);
  change(map, history, row, column, value);
  return endStep(history);
}

bool fillRect(LevelMap& map, EditHistory& history, const CellRect& rect, MapCell value) {
  beginStep(history);
  for (int r = rect.top; r <= rect.bottom; ++r)
    for (int c = rect.left; c <= rect.right; ++c) change(map, history, r, c, value);
  return endStep(history);
}

bool pasteClip(LevelMap& map, EditHistory& history, const CellClip& clip, int row, int column) {
  beginStep(history);
  // Rows and columns past the map's bottom or right edge are dropped: a 4-row clip pasted two rows
  // above the bottom writes only 2 rows.
  for (int r = 0; r < clip.rows && row + r < mapRows; ++r)
    for (int c = 0; c < clip.columns && column + c < mapColumns; ++c)
      change(map, history, row + r, column + c, clip.cells[r][c]);
  return endStep(history);
}

void copyRect(const LevelMap& map, const CellRect& rect, CellClip& clip) {
  // clip.cells is as large as a whole map, so any rectangle inside the map fits.
  clip.rows = rect.bottom - rect.top + 1;
  clip.columns = rect.right - rect.left + 1;
  for (int r = 0; r < clip.rows; ++r)
    for (int c = 0; c < clip.columns; ++c) clip.cells[r][c] = map[rect.top + r][rect.left + c];
}

bool undoStep(LevelMap& map, EditHistory& history, CellRect& touched) {
  if (history.position == 0) return false;
  const int step = --history.position;
  const std::size_t start = stepStart(history, step);
  // The step's changes are walked back to front, the reverse of how they were made, restoring each
  // before value.
  for (std::size_t i = history.stepEnds[static_cast<std::size_t>(step)]; i > start; --i) {
    const CellChange& c = history.changes[i - 1];
    map[c.row][c.column] = c.before;
  }
  touched = touchedBy(history, step);
  return true;
}

bool redoStep(LevelMap& map, EditHistory& history, CellRect& touched) {
  // Redo needs a step after position, one that no new step has dropped; its changes are applied
  // front to back.
  if (static_cast<std::size_t>(history.position) >= history.stepEnds.size()) return false;
  const int step = history.position++;
  for (std::size_t i = stepStart(history, step);
       i < history.stepEnds[static_cast<std::size_t>(step)]; ++i) {
    const CellChange& c = history.changes[i];
    map[c.row][c.column] = c.after;
  }
  touched = touchedBy(history, step);
  return true;
}
