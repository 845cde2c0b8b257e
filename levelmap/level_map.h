// The level map: its cells, the level that names its file, the loader and the glyphs.
#pragma once

#include <cstdint>

#include "platform.h"

constexpr int mapRows = 90;
constexpr int mapColumns = 128;

// Low byte: the kind. High byte: the detail of kind 0x30, the attribute of kinds 0x31 to 0xFF.
using MapCell = std::uint16_t;
using LevelMap = MapCell[mapRows][mapColumns];

struct LevelId {
  char episode;  // '1' to '3'
  char level;    // '1' to '9', 'A' to 'C'
};

// Where levelFileName carries the two characters of the LevelId.
constexpr int levelCharacterIndex = 7;
constexpr int episodeCharacterIndex = 11;

// Loads the level that the viewer's levelFileName names into its map; 0 when the file opened
// (whatever its length), 1 when it did not.
std::int16_t loadLevel();
void clearMap();
void resetView();

ScreenCell cellGlyph(MapCell cell);

constexpr int detailCount = 96;  // details of kind 0x30 that have a glyph of their own
extern const ScreenCell detailGlyphs[detailCount];
