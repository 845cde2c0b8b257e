// Fuzzes the viewer's key handling: any key stream with mouse events among the keys (and so the
// searches, the walks between marks, the go-to and their prompts, and the help screen), checking
// after every key that the view is in range and the window and status line show exactly what the
// map, its marks and the view say. The first byte's lowest bit starts the viewer with --edit, so
// that the edit keys, their prompt and the saves (to the in-memory files) run too.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "../tests/fake_platform.h"
#include "level_map.h"
#include "overview.h"
#include "screen_memory.h"
#include "viewer.h"

namespace {

Viewer viewer;
bool ended;  // Esc has cleared the screen

// The overview, while it is open, is a picture of half blocks above its line of help.
void checkOverview() {
  if (!fakeOverviewShown()) return;
  const OverviewLayout layout = overviewLayout(screenColumns, screenRows);
  for (int r = 0; r < layout.rows; ++r)
    for (int c = 0; c < layout.columns; ++c)
      if (fakeOverviewCell(r, c).text != '\0') std::abort();
  if (fakeOverviewCell(layout.captionRow, 0).text != 'A') std::abort();
}

void checkScreen() {
  if (ended) std::abort();
  checkOverview();
  const MapView& v = viewer.mapView;
  if (v.originColumn < 0 || v.originColumn > maxOriginColumn || v.originRow < 0 ||
      v.originRow > maxOriginRow || v.cursorColumn < 0 || v.cursorColumn >= windowColumns ||
      v.cursorRow < 0 || v.cursorRow >= windowRows)
    std::abort();
  for (int r = 0; r < windowRows; ++r)
    for (int c = 0; c < windowColumns; ++c)
      if (const int row = v.originRow + r, column = v.originColumn + c;
          screenMemory.cells[r][c] !=
          markedGlyph(cellGlyph(viewer.levelMap[row][column]),
                      viewer.marks[row][column] | editMarksAt(viewer, row, column)))
        std::abort();
  char status[80];
  std::snprintf(status, sizeof status,
                "Episode: %c    Level: %c                              Position: %03d, %02d",
                viewer.levelId.episode, viewer.levelId.level, v.originColumn + v.cursorColumn,
                v.originRow + v.cursorRow);
  if (fakeRowText(23, 6, 74) != status) std::abort();
  if (std::strlen(viewer.levelFileName) != 12 ||
      viewer.levelFileName[levelCharacterIndex] != viewer.levelId.level ||
      viewer.levelFileName[episodeCharacterIndex] != viewer.levelId.episode)
    std::abort();
}

// Bytes 0xF0 to 0xF3 (keys without a command) and the two after them are a press, a wheel step up
// or down or a press of the right button on a screen cell; every other byte is a key.
constexpr std::uint8_t firstMouseByte = 0xF0;
constexpr int mouseActions = 4;

std::vector<int> inputEntries(const std::uint8_t* data, std::size_t size) {
  std::vector<int> entries;
  for (std::size_t i = 0; i < size; ++i) {
    const int action = data[i] - firstMouseByte;
    if (action < 0 || action >= mouseActions || i + 2 >= size) {
      entries.push_back(data[i]);
      continue;
    }
    entries.push_back(mouseEntry(static_cast<MouseAction>(action), data[i + 1] % screenRows,
                                 data[i + 2] % screenColumns));
    i += 2;
  }
  return entries;
}

std::vector<std::uint8_t> patternLevel(std::size_t length, unsigned seed) {
  std::vector<std::uint8_t> bytes(length);
  for (std::size_t i = 0; i < length; ++i) bytes[i] = static_cast<std::uint8_t>(i * seed + i / 256);
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fakeReset();
  ViewerOptions options;
  options.edit = size > 0 && (data[0] & 1) != 0;
  startViewer(viewer, options);
  ended = false;
  fakeFile("worldal1.vt1", patternLevel(23040, 7));
  fakeFile("worldalA.vt2", patternLevel(999, 13));
  fakeFile("worldalC.vt3", patternLevel(0, 1));
  fakeOnKeyWait(checkScreen);
  if (size > 0) {
    ++data;
    --size;
  }
  fakeKeys(inputEntries(data, size));
  try {
    runViewer(viewer);
    ended = true;
    for (int r = 0; r < screenRows; ++r)
      for (int c = 0; c < screenColumns; ++c)
        if (screenMemory.cells[r][c] != 0x1F20) std::abort();
  } catch (const KeysRanOut&) {
  }
  return 0;
}
