// The differences between the levels of two folders, as text for scripts: one line for each cell
// that differs, and one for each level that only one folder has.
#pragma once

#include <cstdio>

#include "level_id.h"

// Compares every level (or only the one given) of otherFolder with the same level in
// levelsFolder. Lines on out: "worldal2.vt1 40 10 5AC3 5AC4" (file name, map column and row, the
// value in otherFolder, then in levelsFolder) or "worldal3.vt1 only in FOLDER". Messages on err.
// Gives the exit status: 0 when nothing differs, 1 when something does, 2 on trouble (a folder or
// a level file that cannot be read, or the one level asked for in neither folder).
int diffLevels(const char* levelsFolder, const char* otherFolder, const LevelId* only,
               std::FILE* out, std::FILE* err);
