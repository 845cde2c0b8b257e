// A text prompt on row 24: the question, then what is typed.
#pragma once

struct Viewer;

// Asks on row 24 and reads printable ASCII characters until Enter (true, the answer in answer, at
// most size-1 characters) or Esc (false); Backspace takes one back.
bool askOnInfoRow(Viewer& viewer, const char* question, char* answer, int size);
