// Fuzzes the level loader and the glyph table with level files of any length and content.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "../tests/fake_platform.h"
#include "level_map.h"

namespace {

LevelMap levelMap;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fakeReset();
  fakeFile("worldal1.vt1", std::vector<std::uint8_t>(data, data + size));
  const LevelLoad load = loadLevel(".", "worldal1.vt1", levelMap);
  if (!load.opened || load.bytes != static_cast<int>(std::min(size, std::size_t{levelFileBytes})))
    std::abort();
  for (int r = 0; r < mapRows; ++r)
    for (int c = 0; c < mapColumns; ++c) {
      const std::size_t at = 256 * r + 2 * c;
      const int high = at < size ? data[at] : -1;
      const int low = at + 1 < size ? data[at + 1] : -1;
      const MapCell cell = levelMap[r][c];
      if (cell != static_cast<MapCell>(static_cast<unsigned>(high * 256 + low))) std::abort();
      const ScreenCell glyph = cellGlyph(cell);
      // Kinds from 0x31 are drawn as stored; every other kind comes from the fixed glyphs.
      if ((cell & 0xFF) >= 0x31 && glyph != cell) std::abort();
    }
  if (fakeBytesRead() > 2u * mapRows * mapColumns) std::abort();
  if (fakeOpenLevelFiles() != 0) std::abort();
  return 0;
}
