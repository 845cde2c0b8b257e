// What row 24 says of the commands that load and print: the word of the last command, and the
// keys the level prompt takes while it waits.
#pragma once

#include "viewer.h"

// The last command's word, until the next key or click: every command says it through
// sayOnInfoRow, and it stands before the other notices.
void sayOnInfoRow(Viewer& viewer, const char* format, ...) __attribute__((format(printf, 2, 3)));
void commandNotice(const Viewer& viewer, Notices& notices);
// A level the prompt chose that did not open: its name, the folder and the reason.
void tellUnopenedLevel(Viewer& viewer);
// The printout's fate: 0 when it reached the printer, else why not (an errno value).
void tellPrinted(Viewer& viewer, int error);
// Row 24, once it is live, while the level prompt waits.
void showLevelPromptKeys(const Viewer& viewer);
