// The whole map of a level as a picture (PNG), as text (plain UTF-8 or with 24-bit colours) or as
// a web page (html_export.h), the same cells as the map window shows them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "level_map.h"
#include "options.h"
#include "pc_colours.h"
#include "psf_font.h"

constexpr int cellWidth = 9;  // the 9th column of a VGA text cell
constexpr int imageWidth = mapColumns * cellWidth;
constexpr int imageHeight = mapRows * glyphHeight;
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

// The 9 pixels of one row of a cell's glyph, as 1 for foreground and 0 for background, left first.
void cellPixels(std::uint8_t code, const PcFont& font, int row, std::uint8_t pixels[cellWidth]);

// Each writes the map to an open stream; false when writing failed.
bool writeText(const LevelMap& map, std::FILE* out);
bool writeColourText(const LevelMap& map, std::FILE* out);
bool writePng(const LevelMap& map, const PcFont& font, std::FILE* out, int scale = 1);

bool writeMap(const LevelMap& map, ExportFormat format, const PcFont& font, std::FILE* out,
              const ExportDetails& details = {});

// Writes path whole or not at all through write, which gets context: a temporary file in the
// same folder, renamed into place once complete. False with a one-line reason in error.
bool writeFileWhole(const char* path, bool (*write)(std::FILE* out, const void* context),
                    const void* context, char* error, std::size_t errorSize);

// Writes the map to path whole or not at all (writeFileWhole).
bool exportMapToFile(const LevelMap& map, ExportFormat format, const PcFont& font, const char* path,
                     char* error, std::size_t errorSize, const ExportDetails& details = {});
