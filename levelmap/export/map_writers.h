// The whole map of a level as a picture (PNG) or as text (plain UTF-8 or with 24-bit colours),
// the same cells as the map window shows them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "level_map.h"
#include "pc_colours.h"
#include "psf_font.h"

constexpr int cellWidth = 9;  // the 9th column of a VGA text cell
constexpr int maxScale = 8;   // picture pixels per side of one map pixel, for --scale
constexpr int imageWidth = mapColumns * cellWidth;
constexpr int imageHeight = mapRows * glyphHeight;

// The 9 pixels of one row of a cell's glyph, as 1 for foreground and 0 for background, left first.
void cellPixels(std::uint8_t code, const PcFont& font, int row, std::uint8_t pixels[cellWidth]);

// Each writes the map to an open stream; false when writing failed.
bool writeText(const LevelMap& map, std::FILE* out);
bool writeColourText(const LevelMap& map, std::FILE* out);
// Each pixel drawn scale x scale (1 to maxScale); false for any other scale.
bool writePng(const LevelMap& map, const PcFont& font, std::FILE* out, int scale = 1);
// A pixel a cell (128 x 90, RGB), in the cell's two colours mixed as much of each as its glyph
// shows in the picture.
bool writeThumbnailPng(const LevelMap& map, const PcFont& font, std::FILE* out);
