// Finding a level file in a folder, for levelFileOpen, the watch and the comparison of two
// folders alike.
#pragma once

#include <sys/stat.h>

#include <cstddef>

// Whether two file names differ at most in the case of ASCII letters. The C library's case-blind
// comparison follows the locale (a Turkish 'i' is not 'I'), and names from DOS differ only in the
// ASCII letters.
bool sameIgnoringAsciiCase(const char* a, const char* b);

// Level files copied from DOS media often carry upper-case names, and DOS ignores case: the first
// name in folder that differs from name only in case. A directory is no candidate, so that it
// hides no level; a regular file comes before a name that cannot be a level (a FIFO, a loop of
// links), which is taken only so that its reason can be told. False when there is none.
bool findIgnoringCase(const char* folder, const char* name, char* found, std::size_t size);

// The path of the level file of that name in folder: the exact name when it is a regular file,
// else the first regular file whose name differs only in case. False when there is none; path
// then holds the exact name's path.
bool findLevelFile(const char* folder, const char* name, char* path, std::size_t size,
                   struct stat& status);
