// The level map: its cells, the loader and the glyphs its cells show as.
#pragma once

#include <cstdint>
#include <cstdio>

#include "platform.h"

constexpr int mapRows = 90;
constexpr int mapColumns = 128;

// Low byte: the kind. High byte: the detail of kind 0x30, the attribute of kinds 0x31 to 0xFF.
using MapCell = std::uint16_t;
using LevelMap = MapCell[mapRows][mapColumns];

constexpr int levelFileBytes = mapRows * mapColumns * 2;  // 23,040

// What a load found: whether the file opened (whatever its length), why not (an error of
// levelFileOpen), and how many of the map's bytes the file gave (levelFileBytes for a whole one).
struct LevelLoad {
  bool opened;
  int error;
  int bytes;
};

// Where a cell's high byte stands in the level file; the low byte follows it.
constexpr int cellOffset(int row, int column) {
  return (row * mapColumns + column) * 2;
}
// Whether a file that gave bytes bytes held both bytes of that cell; a shorter file's other cells
// are the loader's fill.
constexpr bool cellInFile(int bytes, int row, int column) {
  return cellOffset(row, column) + 2 <= bytes;
}

// A level file's own bytes, kept as they were read, for a web page to hand back: the map's and
// those after it, up to a bound no level comes near.
constexpr int keptFileBytes = 1 << 20;
struct LevelFileCopy {
  std::uint8_t bytes[keptFileBytes];
  int size;    // how many were kept: the whole file when whole
  bool whole;  // false: the file went on past keptFileBytes
};

// Loads the level file of that name in folder into the map; one that does not open leaves the map
// all 0. With a copy, the file is read to its end (or to the copy's bound) and kept there.
LevelLoad loadLevel(const char* folder, const char* fileName, LevelMap& map,
                    LevelFileCopy* copy = nullptr);
// On err, for a file that opened but held less than a whole level: how much it held.
void tellShortLevel(std::FILE* err, const char* folder, const char* fileName,
                    const LevelLoad& load);
void clearMap(LevelMap& map);

ScreenCell cellGlyph(MapCell cell);

constexpr int detailCount = 96;           // details of kind 0x30 that have a glyph of their own
constexpr int firstAttributeKind = 0x31;  // this kind and the ones above carry an attribute
extern const ScreenCell detailGlyphs[detailCount];
