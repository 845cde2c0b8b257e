// A question on row 24 and the line the user types after it.
#pragma once

#include "viewer.h"

// Asks on row 24 and reads printable ASCII characters into answer, at most size - 1 of them:
// Backspace takes one back, Enter ends it (true, answer ends with '\0'), Esc gives up (false).
// Row 24 is live from then on.
bool askOnInfoRow(Viewer& viewer, const char* question, char* answer, int size);
