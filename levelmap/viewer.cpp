// The viewer's screen layout, the flickering cursor, key normalisation and the command loop.
#include "viewer.h"

#include "level_map.h"
#include "platform.h"

namespace {

constexpr std::uint8_t textAttribute = 0x1F;  // bright white on blue

constexpr const char* titleText = "Vorn Tasil Level Mapper V1.0";
// 0xB3 is │ and 0x18 to 0x1B are ↑ ↓ → ← in the screen's code page.
constexpr const char* helpText =
    "Esc = Quit \xB3 \x18 \x19 \x1A \x1B PgUp PgDn --> <-- \xB3 L = Select Level \xB3 P = Print";
constexpr const char* statusFormat =
    "Episode: %c    Level: %c                              Position: %03d, %02d";

bool quitViewer() {
  clearScreen();
  return false;
}

bool levelPrompt() {
  selectLevel();
  return true;
}

bool printCommand() {
  printMap();
  return true;
}

// An extended key at the prompt counts as its scan code.
std::uint8_t readPromptKey() {
  std::uint8_t code = readRawKey();
  return code == 0 ? readRawKey() : code;
}

}  // namespace

// clang-format off
const Command commandTable[] = {
    {27, quitViewer},
    {76, levelPrompt},
    {-81, [] { moveCursor(0, 8); return true; }},    // PgDn
    {-80, [] { moveCursor(0, 1); return true; }},    // Down
    {-77, [] { moveCursor(1, 0); return true; }},    // Right
    {-75, [] { moveCursor(-1, 0); return true; }},   // Left
    {-73, [] { moveCursor(0, -8); return true; }},   // PgUp
    {-72, [] { moveCursor(0, -1); return true; }},   // Up
    {-15, [] { moveCursor(-16, 0); return true; }},  // Shift+Tab
    {9, [] { moveCursor(16, 0); return true; }},     // Tab
    {80, printCommand},
};
// clang-format on
const int commandCount = sizeof commandTable / sizeof commandTable[0];

void runViewer() {
  setUpScreen();
  loadLevel();
  drawWindow();
  commandLoop();
}

void setUpScreen() {
  setTextAttribute(textAttribute);
  clearScreen();
  selectScreenBuffer(currentTextMode());
  moveTextCursor(6, 21);
  writeFormatted("%s", titleText);
  moveTextCursor(6, 25);
  writeFormatted("%s", helpText);
}

void drawWindow() {
  const MapView& view = viewer.mapView;
  for (int r = 0; r < windowRows; ++r)
    for (int c = 0; c < windowColumns; ++c)
      writeCell(r, c, cellGlyph(viewer.levelMap[view.originRow + r][view.originColumn + c]));
}

void showStatus() {
  const MapView& view = viewer.mapView;
  moveTextCursor(6, 23);
  writeFormatted(statusFormat, viewer.levelId.episode, viewer.levelId.level,
                 view.originColumn + view.cursorColumn, view.originRow + view.cursorRow);
}

void flickerCursor() {
  const int row = viewer.mapView.cursorRow;
  const int column = viewer.mapView.cursorColumn;
  const ScreenCell v = readCell(row, column);
  const ScreenCell character = v & 0xFF;
  constexpr ScreenCell darkBackgrounds[] = {0x0000, 0x1000, 0x2000, 0x3000};
  for (ScreenCell background : darkBackgrounds)
    writeCell(row, column, static_cast<ScreenCell>(background | character));
  writeCell(row, column, v);
}

KeyCode readKeyCode() {
  std::uint8_t c = readRawKey();
  if (c == 0) c = static_cast<std::uint8_t>(256 - readRawKey());
  if (c >= 97 && c <= 122) c -= 32;
  return static_cast<KeyCode>(c);
}

void commandLoop() {
  for (;;) {
    showStatus();
    do flickerCursor();
    while (!keyWaiting());
    const std::int16_t key = readKeyCode();
    for (const Command& command : commandTable) {
      if (command.keyValue != key) continue;
      if (!command.action()) return;
      break;
    }
    drawWindow();
  }
}

void selectLevel() {
  moveTextCursor(15, 23);
  const std::uint8_t e = readPromptKey();
  if (e >= '1' && e <= '3') {
    writeChar(e);
    viewer.levelId.episode = static_cast<char>(e);
    viewer.levelFileName[episodeCharacterIndex] = static_cast<char>(e);
  }
  moveTextCursor(27, 23);
  std::uint8_t l = readPromptKey();
  if (l >= 97 && l <= 122) l -= 32;
  if ((l >= '1' && l <= '9') || (l >= 'A' && l <= 'C')) {
    writeChar(l);
    viewer.levelId.level = static_cast<char>(l);
    viewer.levelFileName[levelCharacterIndex] = static_cast<char>(l);
  }
  loadLevel();
}
