// One line of help for each key and mouse action of the command table: the help screen,
// --help's key list, the manual page and the README all list these.
#pragma once

#include <cstdint>
#include <cstdio>

struct KeyHelp {
  std::int16_t keyValue;  // the command table's key value of the row it describes
  const char* key;        // as the user knows it: "PgDn", "Shift+Tab", "Click"
  const char* help;       // what it does, short enough for half of the help screen
};

// The defined keys first, in the order the help line names them; then the mouse and the keys
// that came later.
extern const KeyHelp keyHelp[];
extern const int keyHelpCount;

// --help's list: one key a line, indented as the options are.
void printKeyHelp(std::FILE* out);
