// The viewer: its state, its screen, its command loop and the commands behind its keys.
#pragma once

#include <cstdint>

#include "level_map.h"

constexpr int windowRows = 20;
constexpr int windowColumns = 80;
constexpr int maxOriginColumn = mapColumns - windowColumns;  // 48
constexpr int maxOriginRow = mapRows - windowRows;           // 70

struct MapView {
  std::int16_t originColumn;  // map column in window column 0, 0 to 48
  std::int16_t originRow;     // map row in window row 0, 0 to 70
  std::int16_t cursorColumn;  // 0 to 79 inside the window
  std::int16_t cursorRow;     // 0 to 19 inside the window
};

// All of the viewer's state; only the level prompt (and the start level) change levelId and
// levelFileName, always together.
struct Viewer {
  LevelMap levelMap;
  MapView mapView;
  LevelId levelId;
  char levelFileName[13];  // "worldal" level ".vt" episode, zero-terminated
};

extern Viewer viewer;

// Back to the state at program start: a zero map, a zero view, level 1 of episode 1.
void resetViewer();

// The characters the level prompt takes: episode '1' to '3'; level '1' to '9' or 'A' to 'C',
// a lower-case letter counting as its capital.
std::uint8_t upperCase(std::uint8_t code);
bool isEpisodeCharacter(std::uint8_t code);
bool isLevelCharacter(std::uint8_t code);

// The level the next load reads: the level id and the file name it names.
void chooseEpisode(char episode);
void chooseLevel(char level);

// A key as the command table holds it: an ordinary key's character code, or an extended key's
// scan code negated in 8 bits; letters upper-cased.
using KeyCode = std::int8_t;

struct Command {
  std::int16_t keyValue;
  bool (*action)();  // false ends the command loop
};

extern const Command commandTable[];
extern const int commandCount;

// Start-up, the command loop and back: the whole run of the viewer on a started console.
void runViewer();

void setUpScreen();
void drawWindow();
void showStatus();
void flickerCursor();
KeyCode readKeyCode();
void commandLoop();
void selectLevel();
