// Changes to a level's map as steps that can be undone and redone: a put, a fill and a paste are
// one step each. Pure functions on the map and its history; the viewer's commands call them.
#pragma once

#include <cstdint>
#include <vector>

#include "level_map.h"

// A rectangle of map cells, corners included; top <= bottom and left <= right.
struct CellRect {
  int top;
  int left;
  int bottom;
  int right;
};

// The rectangle spanned by two cells, whichever corners they are.
CellRect spannedRect(int row1, int column1, int row2, int column2);

struct CellChange {
  std::int16_t row;
  std::int16_t column;
  MapCell before;
  MapCell after;
};

// The history of one level's edits. Every step of a run is kept: the program's rule of fixed
// arrays gives way here to the rule that nothing is capped below what memory allows, so the
// changes live in growing vectors.
struct EditHistory {
  std::vector<CellChange> changes;    // the changes of every step, in order
  std::vector<std::size_t> stepEnds;  // where each step's changes end in changes
  int position = 0;                   // steps applied; the ones after it can be redone
  // The position whose map is the file on disk; -1 once the steps that led there are gone.
  int savedPosition = 0;
};

// A copied rectangle of cells, for pasting.
struct CellClip {
  int rows = 0;  // 0: nothing copied yet
  int columns = 0;
  LevelMap cells = {};
};

// Whether the map differs from the file on disk as far as the history knows.
bool historyModified(const EditHistory& history);
// The map as it stands is the file on disk.
void markHistorySaved(EditHistory& history);
// Forgets every step: a level loaded afresh.
void clearHistory(EditHistory& history);

// Each is one step, or none when it changes no cell; true when a cell changed.
bool putCell(LevelMap& map, EditHistory& history, int row, int column, MapCell value);
bool fillRect(LevelMap& map, EditHistory& history, const CellRect& rect, MapCell value);
// The clip's top-left cell at (row, column), clipped at the map's edges.
bool pasteClip(LevelMap& map, EditHistory& history, const CellClip& clip, int row, int column);

void copyRect(const LevelMap& map, const CellRect& rect, CellClip& clip);

// Undoes the last applied step or redoes the next one; false when there is none. The changed
// cells lie within touched.
bool undoStep(LevelMap& map, EditHistory& history, CellRect& touched);
bool redoStep(LevelMap& map, EditHistory& history, CellRect& touched);
