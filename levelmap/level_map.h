// The level map: its cells, the loader and the glyphs its cells show as.
#pragma once

#include <cstdint>

#include "platform.h"

constexpr int mapRows = 90;
constexpr int mapColumns = 128;

// Low byte: the kind. High byte: the detail of kind 0x30, the attribute of kinds 0x31 to 0xFF.
using MapCell = std::uint16_t;
using LevelMap = MapCell[mapRows][mapColumns];

// Loads the level file of that name from the levels folder into the map: 0 when the file opened
// (whatever its length), 1 when it did not, the map then all 0.
std::int16_t loadLevel(const char* fileName, LevelMap& map);
void clearMap(LevelMap& map);

ScreenCell cellGlyph(MapCell cell);

constexpr int detailCount = 96;           // details of kind 0x30 that have a glyph of their own
constexpr int firstAttributeKind = 0x31;  // this kind and the ones above carry an attribute
extern const ScreenCell detailGlyphs[detailCount];
