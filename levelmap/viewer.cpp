// The viewer's state, its screen layout, the flickering cursor, key normalisation and the
// command loop.
#include "viewer.h"

#include <cstdio>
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
  viewer.extras = {false, false, nullptr, "."};
  viewer.mapFromFile = false;
  viewer.waitingForFile = false;
  viewer.anyChanged = false;
  std::memset(viewer.changedSinceKey, 0, sizeof viewer.changedSinceKey);
  viewer.comparedFound = false;
  viewer.differing = 0;
}

void useViewerExtras(const ViewerExtras& extras) {
  viewer.extras = extras;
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

// Row 24 spans the status line's columns: the inspected cell from its left end, the notices
// ending at its right end.
constexpr int infoRow = 24;
constexpr int infoLength = 69;
constexpr const char* inspectFormat = "Cell %04X kind %02X high %02X offset %04X";

// A cell that a followed load changed, its colours swapped; where they are the same colour, black
// on grey, so that a changed blank shows too.
ScreenCell followMarked(ScreenCell glyph) {
  const std::uint8_t attribute = cellAttribute(glyph);
  const int foreground = foregroundOf(attribute) & 0x07;
  const int background = backgroundOf(attribute);
  const int swapped = foreground == background ? 0x70 : foreground << 4 | background;
  return screenCell(cellCode(glyph), static_cast<std::uint8_t>((attribute & 0x80) | swapped));
}

// A cell that differs from the compared copy keeps its character and its foreground on a
// background of red, or magenta or brown where the cell already has red, so that its glyph stays
// as it was and the mark never looks like the swapped colours of a change.
ScreenCell compareMarked(ScreenCell glyph) {
  const std::uint8_t attribute = cellAttribute(glyph);
  const int foreground = foregroundOf(attribute) & 0x07;
  const int background = backgroundOf(attribute);
  int mark = 4;
  while (mark == foreground || mark == background) ++mark;
  return screenCell(cellCode(glyph), static_cast<std::uint8_t>((attribute & 0x8F) | mark << 4));
}

ScreenCell windowGlyph(int mapRow, int mapColumn) {
  const MapCell cell = viewer.levelMap[mapRow][mapColumn];
  ScreenCell glyph = cellGlyph(cell);
  if (viewer.comparedFound && cell != viewer.comparedMap[mapRow][mapColumn])
    glyph = compareMarked(glyph);
  if (viewer.changedSinceKey[mapRow][mapColumn]) glyph = followMarked(glyph);
  return glyph;
}

void clearChangeMarks() {
  std::memset(viewer.changedSinceKey, 0, sizeof viewer.changedSinceKey);
  viewer.anyChanged = false;
}

void countDifferences() {
  viewer.differing = 0;
  if (!viewer.comparedFound) return;
  for (int r = 0; r < mapRows; ++r)
    for (int c = 0; c < mapColumns; ++c)
      if (viewer.levelMap[r][c] != viewer.comparedMap[r][c]) ++viewer.differing;
}

// Read before the shown level, so that lastLevelFileMissing speaks of the shown one.
void loadComparedLevel() {
  setLevelFolder(viewer.extras.compareFolder);
  viewer.comparedFound = loadLevel(viewer.levelFileName, viewer.comparedMap) == 0;
  setLevelFolder(viewer.extras.levelsFolder);
}

// The notices, each with its rank: when they do not all fit, the lowest ranks go first.
struct Notice {
  char text[infoLength + 1];
  int rank;
};

int collectNotices(Notice (&notices)[3]) {
  int count = 0;
  if (viewer.extras.follow && viewer.waitingForFile) notices[count++] = {"waiting for the file", 0};
  if (viewer.extras.follow && viewer.watch == LevelWatch::polling)
    notices[count++] = {"no inotify: polling", 2};
  if (viewer.extras.compareFolder != nullptr) {
    Notice& notice = notices[count++];
    notice.rank = 1;
    if (!viewer.comparedFound)
      std::snprintf(notice.text, sizeof notice.text, "not in %s", viewer.extras.compareFolder);
    else
      std::snprintf(notice.text, sizeof notice.text, "%d %s", viewer.differing,
                    viewer.differing == 1 ? "differs" : "differ");
  }
  return count;
}

// The notices that fit in width characters, joined as the help line joins its parts.
void joinNotices(char* text, int width) {
  Notice notices[3];
  const int count = collectNotices(notices);
  bool kept[3] = {true, true, true};
  for (int dropped = 0;; ++dropped) {
    text[0] = '\0';
    int length = 0;
    for (int i = 0; i < count; ++i) {
      if (!kept[i]) continue;
      length += std::snprintf(text + length, static_cast<std::size_t>(infoLength + 1 - length),
                              "%s%s", length > 0 ? " \xB3 " : "", notices[i].text);
      if (length > infoLength) length = infoLength;
    }
    if (length <= width || dropped + 1 >= count) break;
    int lowest = -1;
    for (int i = 0; i < count; ++i)
      if (kept[i] && (lowest < 0 || notices[i].rank > notices[lowest].rank)) lowest = i;
    kept[lowest] = false;
  }
  text[width] = '\0';
}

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
    case MouseAction::rightPress: break;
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
  if (viewer.extras.compareFolder != nullptr) loadComparedLevel();
  // Watched before the load, so that no save between the two goes unseen.
  if (viewer.extras.follow)
    viewer.watch = followLevelFile(viewer.extras.levelsFolder, viewer.levelFileName);
  const std::int16_t missing = loadLevel(viewer.levelFileName, viewer.levelMap);
  if (missing == 0) resetView(viewer.mapView);
  if (viewer.anyChanged) clearChangeMarks();
  viewer.mapFromFile = missing == 0;
  viewer.waitingForFile = viewer.extras.follow && missing != 0;
  countDifferences();
  return missing;
}

void reloadFollowedLevel() {
  if (loadLevel(viewer.levelFileName, viewer.reloadedMap) != 0) {
    viewer.waitingForFile = true;
    return;
  }
  viewer.waitingForFile = false;
  if (!viewer.mapFromFile) {
    // Nothing stood for the level but its zero stand-in: it shows as a level loaded afresh.
    resetView(viewer.mapView);
    viewer.mapFromFile = true;
  } else {
    for (int r = 0; r < mapRows; ++r)
      for (int c = 0; c < mapColumns; ++c)
        if (viewer.reloadedMap[r][c] != viewer.levelMap[r][c]) {
          viewer.changedSinceKey[r][c] = true;
          viewer.anyChanged = true;
        }
  }
  std::memcpy(viewer.levelMap, viewer.reloadedMap, sizeof viewer.levelMap);
  countDifferences();
}

const char* shownLevelFileName() {
  return viewer.levelFileName;
}

// An extended key's scan code s below 128 gives the key value -s (256 - s, read as signed 8 bits).
// clang-format off
const Command commandTable[] = {
    {keyEsc, quitViewer},                            // 27
    {'L', levelPrompt},                              // 76
    {-scanPgDn, [] { return moveBy(0, 8); }},        // -81
    {-scanDown, [] { return moveBy(0, 1); }},        // -80
    {-scanRight, [] { return moveBy(1, 0); }},       // -77
    {-scanLeft, [] { return moveBy(-1, 0); }},       // -75
    {-scanPgUp, [] { return moveBy(0, -8); }},       // -73
    {-scanUp, [] { return moveBy(0, -1); }},         // -72
    {-scanShiftTab, [] { return moveBy(-16, 0); }},  // -15
    {keyTab, [] { return moveBy(16, 0); }},          // 9
    {'P', printCommand},                             // 80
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
      writeCell(r, c, windowGlyph(view.originRow + r, view.originColumn + c));
}

void showStatus() {
  const MapView& view = viewer.mapView;
  moveTextCursor(textColumn, statusRow);
  writeFormatted(statusFormat, viewer.levelId.episode, viewer.levelId.level,
                 view.originColumn + view.cursorColumn, view.originRow + view.cursorRow);
}

void showInfoRow() {
  const ViewerExtras& extras = viewer.extras;
  if (!extras.follow && !extras.inspect && extras.compareFolder == nullptr) return;
  char text[infoLength + 1];
  int used = 0;
  if (extras.inspect) {
    const MapView& view = viewer.mapView;
    const int row = view.originRow + view.cursorRow;
    const int column = view.originColumn + view.cursorColumn;
    const MapCell cell = viewer.levelMap[row][column];
    used = std::snprintf(text, sizeof text, inspectFormat, cell, cell & 0xFF, cell >> 8,
                         (row * mapColumns + column) * 2);
  }
  char notices[infoLength + 1];
  joinNotices(notices, infoLength - used - (used > 0 ? 1 : 0));
  std::snprintf(text + used, sizeof text - static_cast<std::size_t>(used), "%*s", infoLength - used,
                notices);
  moveTextCursor(textColumn, infoRow);
  writeFormatted("%s", text);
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

bool waitForKey() {
  for (;;) {
    flickerCursor();
    if (keyWaiting()) return true;
    if (viewer.extras.follow && levelChanged()) return false;
  }
}

void commandLoop() {
  for (;;) {
    // Row 24 first: the status line leaves the text cursor where the user expects it.
    showInfoRow();
    showStatus();
    if (!waitForKey()) {
      reloadFollowedLevel();
      drawWindow();
      continue;
    }
    MouseEvent event;
    if (readMouseEvent(event)) {
      // A click ends the marks of the followed loads, as a key does.
      if (viewer.anyChanged) clearChangeMarks();
      mouseCommand(event);
      drawWindow();
      continue;
    }
    const std::int16_t key = readKeyCode();
    if (viewer.anyChanged) {
      clearChangeMarks();
      drawWindow();
    }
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
