// The whole map at a glance: every cell of the level in the colour it shows from afar, as half
// blocks that fill the terminal, with the map window as a frame that the user moves and then
// takes the window to.
#pragma once

#include <cstdint>

#include "viewer.h"

// How the map fills a terminal: each character is two halves stacked, each half a block of
// blockColumns by blockRows map cells; the picture's characters from the top-left corner, and the
// row of the overview's own line of help below (-1 where there is no room for it).
struct OverviewLayout {
  int blockColumns;
  int blockRows;
  int columns;
  int rows;
  int captionRow;
};
OverviewLayout overviewLayout(int terminalColumns, int terminalRows);

// A cell's colour from afar, 0xRRGGBB: its glyph's colours as its marks leave them, mixed as much
// of each as the glyph lights.
std::uint32_t overviewCellColour(const Viewer& viewer, int mapRow, int mapColumn);
// A block's colour: the one most of its cells have, or most of its marked cells where it has any,
// so that a mark shows at every size; a tie goes to the colour met first in reading order, and a
// block off the map is black.
std::uint32_t overviewBlockColour(const Viewer& viewer, int firstRow, int firstColumn, int rows,
                                  int columns);

// The map window's origin kept inside its ranges.
void clampOrigin(int& originColumn, int& originRow);

// The O key: the overview until Enter (the window goes where the frame is), O or Esc.
Reaction overviewCommand(Viewer& viewer, const InputEvent& event);
