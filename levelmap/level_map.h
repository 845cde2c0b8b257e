// The level shown by the viewer: its map, its name, the view over it, the loader and the glyphs.
#pragma once

#include <cstdint>

#include "platform.h"

constexpr int mapRows = 90;
constexpr int mapColumns = 128;
constexpr int windowRows = 20;
constexpr int windowColumns = 80;
constexpr int maxOriginColumn = mapColumns - windowColumns;  // 48
constexpr int maxOriginRow = mapRows - windowRows;           // 70

// Low byte: the kind. High byte: the detail of kind 0x30, the attribute of kinds 0x31 to 0xFF.
using MapCell = std::uint16_t;
using LevelMap = MapCell[mapRows][mapColumns];

struct LevelId {
  char episode;  // '1' to '3'
  char level;    // '1' to '9', 'A' to 'C'
};

struct MapView {
  std::int16_t originColumn;  // map column in window column 0, 0 to 48
  std::int16_t originRow;     // map row in window row 0, 0 to 70
  std::int16_t cursorColumn;  // 0 to 79 inside the window
  std::int16_t cursorRow;     // 0 to 19 inside the window
};

// Where levelFileName carries the two characters of the LevelId.
constexpr int levelCharacterIndex = 7;
constexpr int episodeCharacterIndex = 11;

// All of the viewer's state; only the level prompt changes levelId and levelFileName.
struct Viewer {
  LevelMap levelMap;
  MapView mapView;
  LevelId levelId;
  char levelFileName[13];  // "worldal" level ".vt" episode, zero-terminated
};

extern Viewer viewer;

// Back to the state at program start: a zero map, a zero view, level 1 of episode 1.
void resetViewer();

// 0 when the file opened (whatever its length), 1 when it did not.
std::int16_t loadLevel();
void clearMap();
void resetView();

ScreenCell cellGlyph(MapCell cell);

extern const ScreenCell detailGlyphs[96];
