// The viewer's screen: the title and help lines, the map window with its marks, the status line
// and the level prompt over it, row 24 and the flickering cursor.
#include <cstdio>
#include <iterator>

#include "cell_words.h"
#include "command_notices.h"
#include "finding.h"
#include "pc_keys.h"
#include "viewer.h"
#include "visible_name.h"

namespace {

constexpr std::uint8_t textAttribute = 0x1F;  // bright white on blue

// The text rows below the window, all from one column; positions count from 1.
constexpr int textColumn = 6;
constexpr int titleRow = 21;
constexpr int statusRow = 23;
constexpr int infoRow = 24;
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

// The inspected cell stands at row 24's left end (in the words of cell_words.h), the notices end
// at its right end. A level never read has no cell at all.
constexpr const char* unreadFormat = "%s: %s";

// The sources of row 24's notices, each adding its notice when it has one, in the order they
// stand; the rank says which give way first when they do not all fit. A new notice is a
// function and a row of noticeSources.
void waitingNotice(const Viewer& viewer, Notices& notices) {
  if (viewer.options.follow && viewer.waitingForFile) addNotice(notices, 0, "waiting for the file");
}

void pollingNotice(const Viewer& viewer, Notices& notices) {
  if (viewer.options.follow && viewer.watch == LevelWatch::polling)
    addNotice(notices, 2, "no inotify: polling");
}

void shortFileNotice(const Viewer& viewer, Notices& notices) {
  if (viewer.mapFromFile && viewer.mapBytes < levelFileBytes)
    addNotice(notices, 1, shortFileFormat, viewer.mapBytes, levelFileBytes);
}

void compareNotice(const Viewer& viewer, Notices& notices) {
  const char* folder = viewer.options.compareFolder;
  if (folder == nullptr) return;
  char shown[infoLength + 1];
  if (!viewer.comparedFound)
    addNotice(notices, 1, "not in %s", visibleName(folder, shown, sizeof shown));
  else
    addNotice(notices, 1, "%d %s", viewer.differing, viewer.differing == 1 ? "differs" : "differ");
}

// clang-format off
constexpr void (*noticeSources[])(const Viewer&, Notices&) = {
    commandNotice,
    waitingNotice,
    shortFileNotice,
    pollingNotice,
    compareNotice,
    changedNotice,
    matchesNotice,
    editNotices,
};
// clang-format on
static_assert(std::size(noticeSources) <= noticeCapacity);

// An extended key at the prompt counts as its scan code.
std::uint8_t readPromptKey() {
  std::uint8_t code = readRawKey();
  return code == extendedPrefix ? readRawKey() : code;
}

int inspectCursorCell(const Viewer& viewer, char* text, std::size_t size) {
  if (!viewer.mapFromFile)
    return std::snprintf(text, size, unreadFormat, viewer.levelFileName,
                         levelFileErrorText(viewer.shownLoad.error));
  const MapView& view = viewer.mapView;
  const int row = view.originRow + view.cursorRow;
  const int column = view.originColumn + view.cursorColumn;
  const int offset = cellOffset(row, column);
  if (!cellInFile(viewer.mapBytes, row, column))
    return std::snprintf(text, size, pastTheEndFormat, offset);
  const MapCell cell = viewer.levelMap[row][column];
  return std::snprintf(text, size, cellFormat, cell, cell & 0xFF, cell >> 8, offset);
}

ScreenCell windowGlyph(const Viewer& viewer, int mapRow, int mapColumn) {
  return markedGlyph(cellGlyph(viewer.levelMap[mapRow][mapColumn]),
                     viewer.marks[mapRow][mapColumn] | editMarksAt(viewer, mapRow, mapColumn));
}

}  // namespace

void setUpScreen() {
  setTextAttribute(textAttribute);
  clearScreen();
  selectScreenBuffer(currentTextMode());
  moveTextCursor(textColumn, titleRow);
  writeFormatted("%s", titleText);
  moveTextCursor(textColumn, helpRow);
  writeFormatted("%s", helpText);
}

void drawWindow(const Viewer& viewer) {
  const MapView& view = viewer.mapView;
  for (int r = 0; r < windowRows; ++r)
    for (int c = 0; c < windowColumns; ++c)
      writeCell(r, c, windowGlyph(viewer, view.originRow + r, view.originColumn + c));
}

void showStatus(const Viewer& viewer) {
  const MapView& view = viewer.mapView;
  moveTextCursor(textColumn, statusRow);
  writeFormatted(statusFormat, viewer.levelId.episode, viewer.levelId.level,
                 view.originColumn + view.cursorColumn, view.originRow + view.cursorRow);
}

void showInfoRow(const Viewer& viewer) {
  if (!viewer.infoRowLive) return;
  char text[infoLength + 1];
  int used = 0;
  if (viewer.options.inspect) used = inspectCursorCell(viewer, text, sizeof text);
  Notices notices;
  for (const auto source : noticeSources) source(viewer, notices);
  char joined[infoLength + 1];
  joinNotices(notices, joined, infoLength - used - (used > 0 ? 1 : 0));
  std::snprintf(text + used, sizeof text - static_cast<std::size_t>(used), "%*s", infoLength - used,
                joined);
  moveTextCursor(textColumn, infoRow);
  writeFormatted("%s", text);
}

void flickerCursor(const Viewer& viewer) {
  const int row = viewer.mapView.cursorRow;
  const int column = viewer.mapView.cursorColumn;
  const ScreenCell v = readCell(row, column);
  for (ScreenCell background : darkBackgrounds)
    writeCell(row, column, static_cast<ScreenCell>(background | cellCode(v)));
  writeCell(row, column, v);
}

void selectLevel(Viewer& viewer) {
  showLevelPromptKeys(viewer);
  moveTextCursor(episodeColumn, statusRow);
  const std::uint8_t e = readPromptKey();
  if (isEpisodeCharacter(e)) {
    writeChar(e);
    chooseEpisode(viewer, static_cast<char>(e));
  }
  moveTextCursor(levelColumn, statusRow);
  const std::uint8_t l = upperCase(readPromptKey());
  if (isLevelCharacter(l)) {
    writeChar(l);
    chooseLevel(viewer, static_cast<char>(l));
  }
}
