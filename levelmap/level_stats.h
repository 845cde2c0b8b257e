// How often each cell value stands in each level of a folder, as text for scripts.
#pragma once

#include <cstdio>

#include "level_id.h"

// For every level of levelsFolder (or only the one given), one line per distinct cell value:
// "worldal1.vt1 5A30 212" (file name, value in 4 hex digits, count), most frequent first, then by
// value. Messages on err. Gives the exit status: 0, or 2 when the folder or a level cannot be read
// (or the one level asked for is not there).
int levelStats(const char* levelsFolder, const LevelId* only, std::FILE* out, std::FILE* err);
