// The exports: the whole map of one level, or of every level, written to a file or to standard
// output in one of the formats of exportFormats (export_formats.h, included here with the file
// writes of export_file.h, so that a user of the exports needs this header only). The viewer's
// state is never touched: each level is loaded into a map of the export's own.
#pragma once

#include <cstddef>

#include "export_file.h"
#include "export_formats.h"
#include "level_id.h"

// How the runs behind -o and --export-all export.
struct ExportSettings {
  ExportFormat format;
  const char* fontFile;      // nullptr: the default font
  int scale;                 // 1 to maxScale, for the formats that are scaled
  const char* levelsFolder;  // for the pages' names of their level
};

// Flushes standard output; false, having said "levelmap: write error: REASON" on standard error,
// when it or an earlier write to it failed (earlierError: that write's errno, or 0).
bool standardOutputFlushed(int earlierError);

// The last part of a folder's name, as the system resolves it where it can: "." gives the name
// of the current folder.
void folderBaseName(const char* folder, char* name, std::size_t size);

// The runs behind -o and --export-all, with the program's exit status: 0 written, 1 a level, the
// font or an output failed (said on standard error), 2 a binary format asked for on a terminal.
// --export-all leaves out the levels whose file does not exist, and writes the others when one
// cannot be read or its file cannot be written. Target "-" is standard output.
int exportLevel(LevelId level, const ExportSettings& settings, const char* target);
int exportEveryLevel(const ExportSettings& settings, const char* folder);

// The pixels each code's glyph lights in a text cell of the console's default font, as the
// gallery's thumbnails count them (for the viewer's overview); false where the font cannot be read.
bool consoleFontInk(std::uint8_t ink[256]);
