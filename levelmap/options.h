// The viewer's command line: what to show or write, read before anything touches a terminal.
#pragma once

#include <cstddef>
#include <cstdio>

#include "export.h"

enum class Palette { terminal, vga };

enum class OptionsOutcome {
  run,   // start the viewer, or export
  help,  // usage on standard output, exitSuccess
  version,
  usage,  // the reason and the way to --help are in the error text, exitUsage
};

struct Options {
  const char* levelsFolder = ".";
  char episode = '1';  // '1' to '3'
  char level = '1';    // '1' to '9', 'A' to 'C'
  bool levelGiven = false;
  const char* exportFile = nullptr;  // -o: nullptr when not exporting one level; "-" is stdout
  const char* exportAllFolder = nullptr;
  ExportFormat format = ExportFormat::none;  // none: from the output file's extension
  Palette palette = Palette::terminal;
  const char* fontFile = nullptr;  // nullptr: the default font
  int scale = 1;                   // --scale, 1 to maxScale: pixels per side of a picture pixel
  bool follow = false;             // -f: load the shown level again when its file changes
  bool inspect = false;            // row 24 shows the cursor's cell in raw form
  const char* compareFolder = nullptr;  // mark the cells that differ from the level there
  const char* diffFolder = nullptr;     // list the cells that differ from DIR, no viewer
  bool stats = false;                   // count each level's cell values, no viewer
  bool mouse = false;                   // -m: clicks and the wheel in the viewer
  bool edit = false;                    // -e: the viewer changes and saves the shown level
  bool noBackup = false;                // the first save keeps no NAME~
};

// Reads argv (getopt_long, GNU style); an error is described in error as the lines for standard
// error, line ends included: the reason, then the hint to --help.
// A level file's path after the options is cut at its last slash in argv to name its folder.
OptionsOutcome parseOptions(int argc, char** argv, Options& options, char* error,
                            std::size_t errorSize);

// The --help text: the option list from the option table, the formats from the export's table.
void printUsage(std::FILE* out);
