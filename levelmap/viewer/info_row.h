// Row 24, the viewer's own row: a list of notices, each from one source with its rank, joined
// as the help line joins its parts into what the row has room for.
#pragma once

#include <cstdio>

// Row 24 spans the status line's columns.
constexpr int infoLength = 69;
// Notices that can stand at once: one for each source.
constexpr int noticeCapacity = 8;

struct Notice {
  char text[infoLength + 1];
  int rank;  // when they do not all fit, the highest ranks give way first
};

struct Notices {
  Notice list[noticeCapacity];
  int count = 0;
};

// Adds a notice, cut at the row's length.
void addNotice(Notices& notices, int rank, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

// The notices that fit in width characters (at most infoLength), in their order, joined by " │ ".
void joinNotices(const Notices& notices, char* text, int width);
