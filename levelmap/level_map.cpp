// The level map, its loader and the translation of map cells into screen cells.
#include "level_map.h"

#include "visible_name.h"

// Sets every cell to 0, the map that a file failing to open leaves behind.
void clearMap(LevelMap& map) {
  for (auto& row : map)
    for (MapCell& cell : row) cell = 0;
}

namespace {

// The next byte of the open level file, kept in copy when there is one.
int readKept(LevelFileCopy* copy) {
  // A byte is kept only when one was read, so copy->size counts the file's real bytes and a short
  // file's -1 never lands in the copy.
  const int byte = levelFileReadByte();
  if (copy != nullptr && byte >= 0) copy->bytes[copy->size++] = static_cast<std::uint8_t>(byte);
  return byte;
}

}  // namespace

LevelLoad loadLevel(const char* folder, const char* fileName, LevelMap& map, LevelFileCopy* copy) {
  LevelLoad load = {false, 0, 0};
  // The copy is reset before the open, so a file that cannot be opened leaves it empty and marked
  // whole.
  if (copy != nullptr) {
    copy->size = 0;
    copy->whole = true;
  }
  if (!levelFileOpen(folder, fileName, load.error)) {
    clearMap(map);
    return load;
  }
  load.opened = true;
  for (auto& row : map)
    for (MapCell& cell : row) {
      // A missing byte reads as -1 and goes into the sum like any byte, so a short file's tail
      // becomes 0xFEFF cells and an odd last byte h becomes h * 256 - 1.
      int high = readKept(copy);
      int low = readKept(copy);
      // Only real bytes are counted, so a 3-byte file gives 3; the tail's value follows from -1 *
      // 256 + -1 = -257, whose low 16 bits are 0xFEFF.
      load.bytes += (high >= 0) + (low >= 0);
      cell = static_cast<MapCell>(static_cast<unsigned>(high * 256 + low));
    }
  if (copy != nullptr) {
    // byte starts at 0 only to enter the loop; reading then goes on past the map until the file
    // ends or the copy is full.
    for (int byte = 0; byte >= 0 && copy->size < keptFileBytes;) byte = readKept(copy);
    // A copy that stopped short of the bound saw the file's end; one that filled the bound is
    // whole only if no further byte follows.
    copy->whole = copy->size < keptFileBytes || levelFileReadByte() < 0;
  }
  levelFileClose();
  return load;
}

void tellShortLevel(std::FILE* err, const char* folder, const char* fileName,
                    const LevelLoad& load) {
  // Silent for a file that did not open and for a whole one; a longer file also counts only
  // levelFileBytes, so it is silent too.
  if (!load.opened || load.bytes >= levelFileBytes) return;
  char shown[4 * 4096];
  std::fprintf(err, "levelmap: %s in %s holds %d of %d bytes\n", fileName,
               visibleName(folder, shown, sizeof shown), load.bytes, levelFileBytes);
}

namespace {

// Being constexpr, it lets the named glyphs and the detail table below be built at compile time.
constexpr ScreenCell glyph(std::uint8_t character, std::uint8_t attribute) {
  return screenCell(character, attribute);
}

constexpr ScreenCell greenBlock = glyph(0xFE, 0x0A);
constexpr ScreenCell redYen = glyph(0x9D, 0x0C);
constexpr ScreenCell greenInfinity = glyph(0xEC, 0x0A);
constexpr ScreenCell greyDash = glyph(0xC4, 0x07);
constexpr ScreenCell cyanBar = glyph(0xB3, 0x0B);
constexpr ScreenCell darkBlank = glyph(0x20, 0x00);
constexpr ScreenCell greyUp = glyph(0x18, 0x07);
constexpr ScreenCell redStar = glyph(0x2A, 0x0C);
constexpr ScreenCell cyanK = glyph(0x6B, 0x0B);
constexpr ScreenCell cyanPhi = glyph(0xE8, 0x0B);
constexpr ScreenCell greyDarkShade = glyph(0xB2, 0x07);

}  // namespace

// clang-format off
const ScreenCell detailGlyphs[detailCount] = {
    greenBlock,          glyph(0x5E, 0x07),   glyph(0x3C, 0x07),   glyph(0x3C, 0x07),  // 0-3
    glyph(0x3E, 0x07),   glyph(0x3E, 0x07),   greenBlock,          glyph(0x41, 0x05),  // 4-7
    greenBlock,          glyph(0xF7, 0x0C),   glyph(0xF7, 0x0C),   redYen,             // 8-11
    redYen,              redYen,              redYen,              glyph(0xA9, 0x0A),  // 12-15
    redYen,              glyph(0x58, 0x07),   greenBlock,          redYen,             // 16-19
    glyph(0xB2, 0x08),   greenInfinity,       redYen,              redYen,             // 20-23
    greenInfinity,       greyDash,            glyph(0xF0, 0x1E),   greyDash,           // 24-27
    glyph(0x15, 0x07),   greenBlock,          greenBlock,          greenBlock,         // 28-31
    greenBlock,          cyanBar,             redYen,              greenBlock,         // 32-35
    glyph(0x63, 0x0C),   darkBlank,           darkBlank,           darkBlank,          // 36-39
    darkBlank,           greenInfinity,       glyph(0xB0, 0x08),   darkBlank,          // 40-43
    greyUp,              greenBlock,          greenBlock,          greenInfinity,      // 44-47
    glyph(0xEA, 0x09),   redStar,             glyph(0x01, 0x0F),   cyanK,              // 48-51
    cyanPhi,             cyanPhi,             greyDash,            glyph(0x56, 0x09),  // 52-55
    glyph(0x4F, 0x09),   glyph(0x52, 0x09),   glyph(0x4E, 0x09),   redYen,             // 56-59
    redYen,              darkBlank,           darkBlank,           darkBlank,          // 60-63
    darkBlank,           darkBlank,           redYen,              redYen,             // 64-67
    cyanK,               cyanK,               cyanK,               cyanK,              // 68-71
    cyanPhi,             cyanPhi,             cyanPhi,             cyanPhi,            // 72-75
    cyanBar,             cyanBar,             cyanBar,             cyanBar,            // 76-79
    greenBlock,          greenInfinity,       greenInfinity,       greenBlock,         // 80-83
    greenBlock,          greenBlock,          greenBlock,          redStar,            // 84-87
    greyUp,              glyph(0x19, 0x07),   greyDarkShade,       greyDarkShade,      // 88-91
    greyDarkShade,       greyDarkShade,       greyDarkShade,       greyDarkShade,      // 92-95
};
// clang-format on

ScreenCell cellGlyph(MapCell cell) {
  // Kinds 0x00 to 0x2F map by range to a blank or a shade, kind 0x30 by its high byte through
  // detailGlyphs, and higher kinds are already screen cells.
  const unsigned kind = cell & 0xFF;
  const unsigned high = cell >> 8;
  if (kind <= 0x17) return glyph(0x20, 0x00);
  // Order matters here: kind 0x23 must meet this test before the range up to 0x25 would take it.
  if (kind == 0x18 || kind == 0x23) return glyph(0xB0, 0x08);
  if (kind <= 0x25) return glyph(0xB2, 0x07);
  if (kind <= 0x2F) return glyph(0xB1, 0x07);
  // The map cell itself is returned unchanged as the screen cell.
  if (kind >= firstAttributeKind) return cell;
  // Details past the table share one fixed glyph: 0x4530 gives detailGlyphs[69], a cyanK, while
  // 0x6030, detail 96, takes this branch.
  if (high >= detailCount) return glyph(0x3F, 0x08);
  return detailGlyphs[high];
}
