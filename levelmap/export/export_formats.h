// The export formats as one table: each format's name, the kind of file it makes, what it needs
// and its writer. The command line, --help, the choice by extension and the file names of
// --export-all all read it.
#pragma once

#include <cstddef>
#include <cstdio>

#include "export_details.h"
#include "level_map.h"
#include "map_writers.h"
#include "psf_font.h"

enum class ExportFormat { none, png, txt, ans, html };

struct ExportFormatInfo {
  ExportFormat format;
  const char* name;  // as --format takes it, and the file name's extension after the dot
  // Another extension a file name may ask for the format by, or nullptr.
  const char* otherExtension;
  const char* kind;  // what a file of it holds, for --help and messages
  bool needsFont;    // drawn with the glyphs of a PSF font: takes --font
  bool binary;       // never written to a terminal
  bool scaled;       // takes --scale (1 to maxScale)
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
// The format a file name asks for by its extension (its name or its other extension, in any
// case: MAP.PNG, map.htm), or none.
ExportFormat formatOfName(const char* name);
// The names of every format for a message, each after prefix: "png, txt or ans" (prefix "") or
// ".png, .txt or .ans" (prefix ".").
void listFormats(const char* prefix, char* text, std::size_t size);

// The names of the formats that have that column set, for a message: "png and html" for
// &ExportFormatInfo::scaled (which take --scale), the same for needsFont (which take --font).
void listFormatsWith(bool ExportFormatInfo::*column, char* text, std::size_t size);

bool writeMap(const LevelMap& map, ExportFormat format, const PcFont& font, std::FILE* out,
              const ExportDetails& details = {});
