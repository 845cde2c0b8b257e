// Finding a level file in a folder the way levelFileOpen does, for the watch and the comparison
// of two folders.
#pragma once

#include <sys/stat.h>

#include <cstddef>

// The path of the level file of that name in folder: the exact name when it is a regular file,
// else the first regular file whose name differs only in case. False when there is none; path
// then holds the exact name's path.
bool findLevelFile(const char* folder, const char* name, char* path, std::size_t size,
                   struct stat& status);
