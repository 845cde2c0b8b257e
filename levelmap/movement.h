// Cursor movement: the cursor moves inside the window and the window scrolls at its margins.
#pragma once

#include <cstdint>

// Moves the view by dx map columns to the right and dy map rows down; only the view changes.
void moveCursor(std::int16_t dx, std::int16_t dy);
