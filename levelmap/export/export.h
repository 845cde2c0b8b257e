// The exports: the whole map of one level, or of every level, written to a file or to standard
// output in one of the formats of exportFormats. The viewer's state is never touched: each level
// is loaded into a map of the export's own.
#pragma once

#include <cstddef>
#include <cstdio>

#include "level_id.h"
#include "level_map.h"
#include "psf_font.h"

enum class ExportFormat { none, png, txt, ans, html };

constexpr int maxScale = 8;  // picture pixels per side of one map pixel, for --scale

struct Gallery;

// What an export says about its level beside the cells, and how large it draws them.
struct ExportDetails {
  int scale = 1;  // PNG and HTML: each pixel drawn scale x scale
  LevelId level = {'1', '1'};
  const char* levelFileName = "";
  const char* levelsFolderName = "";  // the last part of the levels folder's name
  // HTML: a page of this gallery, which keeps its picture for the index.
  Gallery* gallery = nullptr;
};

// How the runs behind -o and --export-all export.
struct ExportSettings {
  ExportFormat format;
  const char* fontFile;      // nullptr: the default font
  int scale;                 // 1 to maxScale, for the formats that are scaled
  const char* levelsFolder;  // for the pages' names of their level
};

// To add a format: give it an ExportFormat value, write its writer beside the others in
// map_writers.cpp, and add its row to exportFormats in export.cpp. The command line, --help, the
// file names of --export-all and the choice by extension all come from the table.
struct ExportFormatInfo {
  ExportFormat format;
  const char* name;  // as --format takes it, and the file name's extension after the dot
  const char* kind;  // what a file of it holds, for --help and messages
  bool needsFont;    // drawn with the glyphs of a PSF font
  bool binary;       // never written to a terminal
  bool scaled;       // takes --scale
  bool gallery;      // --export-all adds an index page that leads to every level's page
  // False when writing failed.
  bool (*write)(const LevelMap& map, const PcFont& font, const ExportDetails& details,
                std::FILE* out);
};

extern const ExportFormatInfo exportFormats[];
extern const int exportFormatCount;

// The row of a format; nullptr for none.
const ExportFormatInfo* formatInfo(ExportFormat format);
// The format of that name ("png"), or none.
ExportFormat formatNamed(const char* name);
// The format a file name asks for by its extension, or none.
ExportFormat formatOfName(const char* name);
// The names of every format for a message, each after prefix: "png, txt or ans" (prefix "") or
// ".png, .txt or .ans" (prefix ".").
void listFormats(const char* prefix, char* text, std::size_t size);

bool writeMap(const LevelMap& map, ExportFormat format, const PcFont& font, std::FILE* out,
              const ExportDetails& details = {});

// Writes path through write, which gets context, never putting aside what stands there: a
// device, a FIFO, a terminal or a socket is written as it is; a regular file, or a new one, whole
// or not at all, through a temporary file in its folder renamed into place once complete (a file
// replaced keeps its permissions, and its owner where allowed). A symbolic link is followed and
// kept. A signal that ends the program meanwhile removes the temporary file first. False with a
// one-line reason in error.
using FileWriter = bool (*)(std::FILE* out, const void* context);
bool writeExportFile(const char* path, FileWriter write, const void* context, char* error,
                     std::size_t errorSize);

// Writes the map to path as writeExportFile does.
bool exportMapToFile(const LevelMap& map, ExportFormat format, const PcFont& font, const char* path,
                     char* error, std::size_t errorSize, const ExportDetails& details = {});

// Flushes standard output; false, having said "levelmap: write error: REASON" on standard error,
// when it or an earlier write to it failed (earlierError: that write's errno, or 0).
bool standardOutputFlushed(int earlierError);

// The runs behind -o and --export-all, with the program's exit status: 0 written, 1 a level, the
// font or the output failed (said on standard error), 2 a binary format asked for on a terminal.
// --export-all leaves out the levels whose file does not exist, and writes the others when one
// cannot be read. Target "-" is standard output.
int exportLevel(LevelId level, const ExportSettings& settings, const char* target);
int exportEveryLevel(const ExportSettings& settings, const char* folder);

// The pixels each code's glyph lights in a text cell of the console's default font, as the
// gallery's thumbnails count them (for the viewer's overview); false where the font cannot be read.
bool consoleFontInk(std::uint8_t ink[256]);
