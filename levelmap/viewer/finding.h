// Finding things in the shown level: every cell like the cursor's or like a typed value, the
// next marked cell, a map position or a file offset; each found cell is brought into view.
#pragma once

#include <cstddef>

#include "viewer.h"

// A search as typed: 4 hex digits for that exact cell value, 2 for every cell of that kind (the
// low byte). False for anything else.
bool parseSearch(const char* text, MapCell& value, bool& kindOnly);

// Marks the cells that match (only those) with markMatch; gives their number.
int markMatches(const LevelMap& map, MapMarks& marks, MapCell value, bool kindOnly);

// The next (step 1) or previous (step -1) cell in reading order after the given one that carries
// any of the kinds; wrapped says the search passed the map's end. False when no cell has them.
bool findMarked(const MapMarks& marks, CellMarks kinds, int step, int& row, int& column,
                bool& wrapped);

// The cursor onto that map cell: only the cursor moves while the cell is in the window; else the
// window is centred on the cell, as far as the map allows.
void showCell(MapView& view, int row, int column);

// A place to go to as typed: "COLUMN,ROW" as the status line writes it (spaces and leading zeros
// allowed), or "@OFFSET", a file offset in hex (an odd one is the cell holding that byte). False
// with the reason in why when it is no place or off the map; nothing is changed then.
bool parseGoTo(const char* text, int& row, int& column, char* why, std::size_t size);

// The commands behind the keys.
Reaction matchCursorCell(Viewer& viewer, const InputEvent& event);
Reaction searchCells(Viewer& viewer, const InputEvent& event);
Reaction nextMark(Viewer& viewer, const InputEvent& event);
Reaction previousMark(Viewer& viewer, const InputEvent& event);
Reaction clearFoundMarks(Viewer& viewer, const InputEvent& event);
Reaction goToPlace(Viewer& viewer, const InputEvent& event);

// Row 24's notices of the finding: the matches' count, the changes kept.
void matchesNotice(const Viewer& viewer, Notices& notices);
void changedNotice(const Viewer& viewer, Notices& notices);
