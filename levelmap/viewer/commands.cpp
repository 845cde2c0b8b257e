// The command table, the keys and the mouse actions behind it, and the command loop that turns
// every input into one of its rows.
#include "command_notices.h"
#include "finding.h"
#include "help_screen.h"
#include "overview.h"
#include "pc_keys.h"
#include "printout.h"
#include "viewer.h"

namespace {

Reaction quitCommand(Viewer& viewer, const InputEvent&) {
  if (!editsLetGo(viewer, EditQuestion::quit)) return reaction::repaintWindow;
  clearScreen();
  return reaction::quit;
}

Reaction levelPrompt(Viewer& viewer, const InputEvent&) {
  if (!editsLetGo(viewer, EditQuestion::otherLevel)) return reaction::repaintWindow;
  selectLevel(viewer);
  return reaction::loadLevel | reaction::repaintWindow;
}

Reaction printCommand(Viewer& viewer, const InputEvent&) {
  tellPrinted(viewer, printMap(viewer.levelMap, viewer.levelId));
  return reaction::repaintWindow;
}

template <std::int16_t dx, std::int16_t dy>
Reaction moveBy(Viewer& viewer, const InputEvent&) {
  moveCursor(viewer.mapView, dx, dy);
  return reaction::repaintWindow;
}

// A press below the window is on the viewer's text, where there is nothing to point at.
Reaction pointAt(Viewer& viewer, const InputEvent& event) {
  if (event.mouse.row < windowRows && event.mouse.column < windowColumns)
    placeCursor(viewer.mapView, event.mouse.row, event.mouse.column);
  return reaction::repaintWindow;
}

// A wheel step moves the window by as many map rows as a wheel scrolls text in most programs.
constexpr int wheelRows = 3;

template <int rows>
Reaction scrollBy(Viewer& viewer, const InputEvent&) {
  scrollWindow(viewer.mapView, rows);
  return reaction::repaintWindow;
}

Reaction followedLevelChanged(Viewer& viewer, const InputEvent&) {
  if (!viewer.options.follow || !levelChanged()) return 0;
  if (!followMayLoad(viewer)) return reaction::repaintWindow;
  reloadFollowedLevel(viewer);
  return reaction::repaintWindow;
}

// Flickers the cursor until something other than a frame comes.
InputEvent waitForInput(const Viewer& viewer) {
  for (;;) {
    flickerCursor(viewer);
    const InputEvent event = nextInput();
    if (event.kind != InputKind::frame) return event;
  }
}

// The command table's key of an input; a key is read here.
std::int16_t commandKeyOf(const InputEvent& event) {
  switch (event.kind) {
    case InputKind::key: return readKeyCode();
    case InputKind::mouse: return mouseKey(event.mouse.action);
    case InputKind::frame:
    case InputKind::wake: break;
  }
  return levelChangedKey;
}

}  // namespace

// An extended key's scan code s below 128 gives the key value -s (256 - s, read as signed 8 bits).
// clang-format off
const Command commandTable[] = {
    {keyEsc, quitCommand},                            // 27
    {'L', levelPrompt},                               // 76
    {-scanPgDn, moveBy<0, 8>},                        // -81
    {-scanDown, moveBy<0, 1>},                        // -80
    {-scanRight, moveBy<1, 0>},                       // -77
    {-scanLeft, moveBy<-1, 0>},                       // -75
    {-scanPgUp, moveBy<0, -8>},                       // -73
    {-scanUp, moveBy<0, -1>},                         // -72
    {-scanShiftTab, moveBy<-16, 0>},                  // -15
    {keyTab, moveBy<16, 0>},                          // 9
    {'P', printCommand},                              // 80
    {'O', overviewCommand},                           // 79
    {mouseKey(MouseAction::press), pointAt},
    {mouseKey(MouseAction::wheelUp), scrollBy<-wheelRows>},
    {mouseKey(MouseAction::wheelDown), scrollBy<wheelRows>},
    {levelChangedKey, followedLevelChanged},
    {'?', showHelp},                                  // 63
    {-scanF1, showHelp},                              // -59
    {'*', matchCursorCell},                           // 42
    {'/', searchCells},                               // 47
    {']', nextMark},                                  // 93
    {'[', previousMark},                              // 91
    {'C', clearFoundMarks},                           // 67
    {'G', goToPlace},                                 // 71
    // The edit keys, which only --edit gives a meaning.
    {keyEnter, setCellCommand},                       // 13
    {' ', putCommand},                                // 32
    {'Y', pickCommand},                               // 89
    {'V', selectCommand},                             // 86
    {'I', pasteCommand},                              // 73
    {'U', undoCommand},                               // 85
    {'R', redoCommand},                               // 82
    {'W', saveCommand},                               // 87
    {keyCtrlS, saveCommand},                          // 19
    {mouseKey(MouseAction::rightPress), penClickCommand},
};
// clang-format on
const int commandCount = sizeof commandTable / sizeof commandTable[0];

KeyCode readKeyCode() {
  std::uint8_t c = readRawKey();
  if (c == extendedPrefix) c = static_cast<std::uint8_t>(256 - readRawKey());
  return static_cast<KeyCode>(upperCase(c));
}

void commandLoop(Viewer& viewer) {
  for (;;) {
    // Row 24 first: the status line leaves the text cursor where the user expects it.
    showInfoRow(viewer);
    showStatus(viewer);
    const InputEvent event = waitForInput(viewer);
    const std::int16_t key = commandKeyOf(event);
    // A command's word on row 24 lasts until the next key or click.
    if (event.kind != InputKind::wake) viewer.notice[0] = '\0';
    if (event.kind != InputKind::wake) beginEditKey(viewer);
    // Every key and click repaints the window, known or not.
    Reaction done = event.kind == InputKind::wake ? 0 : reaction::repaintWindow;
    for (const Command& command : commandTable)
      if (command.keyValue == key) {
        done = command.action(viewer, event);
        break;
      }
    if ((done & reaction::quit) != 0) return;
    if ((done & reaction::loadLevel) != 0) {
      loadShownLevel(viewer);
      tellUnopenedLevel(viewer);
    }
    if ((done & reaction::repaintWindow) != 0) drawWindow(viewer);
  }
}
