// The viewer's state, its screen layout, the flickering cursor, key normalisation and the
// command loop.
#include "viewer.h"

#include <cstring>
#include <iterator>

#include "pc_keys.h"
#include "platform.h"
#include "printout.h"

Viewer viewer = {{}, {0, 0, 0, 0}, {'1', '1'}, "worldal1.vt1"};

void resetViewer() {
  clearMap(viewer.levelMap);
  viewer.mapView = {0, 0, 0, 0};
  viewer.levelId = {'1', '1'};
  std::memcpy(viewer.levelFileName, "worldal1.vt1", sizeof viewer.levelFileName);
}

namespace {

constexpr std::uint8_t textAttribute = 0x1F;  // bright white on blue

// The text rows below the window, all from one column; positions count from 1.
constexpr int textColumn = 6;
constexpr int titleRow = 21;
constexpr int statusRow = 23;
constexpr int helpRow = 25;
// The level prompt writes over the status line's episode and level characters.
constexpr int episodeColumn = 15;
constexpr int levelColumn = 27;

// The flicker's looks of the cursor cell, each followed at once by the next: black on black, on
// blue, on green and on cyan; then the cell as it was.
constexpr ScreenCell darkBackgrounds[] = {0x0000, 0x1000, 0x2000, 0x3000};
static_assert(std::size(darkBackgrounds) + 1 == flickerCycleWrites,
              "the terminal shows each look of the flicker by counting its cell writes");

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
  printMap(viewer.levelMap, viewer.levelId);
  return true;
}

bool moveBy(std::int16_t dx, std::int16_t dy) {
  moveCursor(viewer.mapView, dx, dy);
  return true;
}

// A wheel step moves the window by as many map rows as a wheel scrolls text in most programs.
constexpr int wheelRows = 3;

// A press below the window is on the viewer's text, where there is nothing to point at.
void mouseCommand(const MouseEvent& event) {
  switch (event.action) {
    case MouseAction::press:
      if (event.row < windowRows && event.column < windowColumns)
        placeCursor(viewer.mapView, event.row, event.column);
      break;
    case MouseAction::wheelUp: scrollWindow(viewer.mapView, -wheelRows); break;
    case MouseAction::wheelDown: scrollWindow(viewer.mapView, wheelRows); break;
  }
}

// An extended key at the prompt counts as its scan code.
std::uint8_t readPromptKey() {
  std::uint8_t code = readRawKey();
  return code == extendedPrefix ? readRawKey() : code;
}

}  // namespace

void chooseEpisode(char episode) {
  viewer.levelId.episode = episode;
  viewer.levelFileName[episodeCharacterIndex] = episode;
}

void chooseLevel(char level) {
  viewer.levelId.level = level;
  viewer.levelFileName[levelCharacterIndex] = level;
}

std::int16_t loadShownLevel() {
  const std::int16_t missing = loadLevel(viewer.levelFileName, viewer.levelMap);
  if (missing == 0) resetView(viewer.mapView);
  return missing;
}

const char* shownLevelFileName() {
  return viewer.levelFileName;
}

// An extended key's scan code s below 128 gives the key value -s (256 - s, read as signed 8 bits).
// clang-format off
const Command commandTable[] = {
    {keyEsc, quitViewer},                                      // 27
    {'L', levelPrompt},                                        // 76
    {-scanPgDn, [] { return moveBy(0, 8); }},        // -81
    {-scanDown, [] { return moveBy(0, 1); }},        // -80
    {-scanRight, [] { return moveBy(1, 0); }},       // -77
    {-scanLeft, [] { return moveBy(-1, 0); }},       // -75
    {-scanPgUp, [] { return moveBy(0, -8); }},       // -73
    {-scanUp, [] { return moveBy(0, -1); }},         // -72
    {-scanShiftTab, [] { return moveBy(-16, 0); }},  // -15
    {keyTab, [] { return moveBy(16, 0); }},          // 9
    {'P', printCommand},                                       // 80
};
// clang-format on
const int commandCount = sizeof commandTable / sizeof commandTable[0];

void runViewer() {
  setUpScreen();
  loadShownLevel();
  drawWindow();
  commandLoop();
}

void setUpScreen() {
  setTextAttribute(textAttribute);
  clearScreen();
  selectScreenBuffer(currentTextMode());
  moveTextCursor(textColumn, titleRow);
  writeFormatted("%s", titleText);
  moveTextCursor(textColumn, helpRow);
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
  moveTextCursor(textColumn, statusRow);
  writeFormatted(statusFormat, viewer.levelId.episode, viewer.levelId.level,
                 view.originColumn + view.cursorColumn, view.originRow + view.cursorRow);
}

void flickerCursor() {
  const int row = viewer.mapView.cursorRow;
  const int column = viewer.mapView.cursorColumn;
  const ScreenCell v = readCell(row, column);
  for (ScreenCell background : darkBackgrounds)
    writeCell(row, column, static_cast<ScreenCell>(background | cellCode(v)));
  writeCell(row, column, v);
}

KeyCode readKeyCode() {
  std::uint8_t c = readRawKey();
  if (c == extendedPrefix) c = static_cast<std::uint8_t>(256 - readRawKey());
  return static_cast<KeyCode>(upperCase(c));
}

void commandLoop() {
  for (;;) {
    showStatus();
    do flickerCursor();
    while (!keyWaiting());
    MouseEvent event;
    if (readMouseEvent(event)) {
      mouseCommand(event);
      drawWindow();
      continue;
    }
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
  moveTextCursor(episodeColumn, statusRow);
  const std::uint8_t e = readPromptKey();
  if (isEpisodeCharacter(e)) {
    writeChar(e);
    chooseEpisode(static_cast<char>(e));
  }
  moveTextCursor(levelColumn, statusRow);
  const std::uint8_t l = upperCase(readPromptKey());
  if (isLevelCharacter(l)) {
    writeChar(l);
    chooseLevel(static_cast<char>(l));
  }
  loadShownLevel();
}
