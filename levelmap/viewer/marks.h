// The marks that a cell of the shown level can carry, several at once, and the look they give
// the cell's glyph in the window.
#pragma once

#include <cstdint>

#include "level_map.h"
#include "platform.h"

// Each kind is a bit; a cell's marks are the kinds it carries.
using CellMarks = std::uint8_t;
constexpr CellMarks markDiffers = 1 << 0;   // differs from the same cell of the compared copy
constexpr CellMarks markChanged = 1 << 1;   // a load of the followed file changed it
constexpr CellMarks markMatch = 1 << 2;     // found by the last search
constexpr CellMarks markEdited = 1 << 3;    // edited and not saved
constexpr CellMarks markSelected = 1 << 4;  // inside the edit selection

using MapMarks = CellMarks[mapRows][mapColumns];

// The glyph as the window shows it with those marks.
ScreenCell markedGlyph(ScreenCell glyph, CellMarks marks);

// Takes the marks of the given kinds off every cell.
void clearMarks(MapMarks& marks, CellMarks kinds);
// The cells that carry any of the given kinds.
int countMarks(const MapMarks& marks, CellMarks kinds);
