// The viewer: its state, its screen, its command loop and the commands behind its keys.
// Only viewer.cpp changes the viewer's state; the map, the movement and the printout take what
// they work on as arguments, and the exports never see the viewer.
#pragma once

#include <cstdint>

#include "level_id.h"
#include "level_map.h"
#include "movement.h"

// All of the viewer's state; only the level prompt (and the start level) change levelId and
// levelFileName, always together.
struct Viewer {
  LevelMap levelMap;
  MapView mapView;
  LevelId levelId;
  char levelFileName[levelFileNameSize];
};

extern Viewer viewer;

// Back to the state at program start: a zero map, a zero view, level 1 of episode 1.
void resetViewer();

// The level the next load reads: the level id and the file name it names.
void chooseEpisode(char episode);
void chooseLevel(char level);

// Loads the chosen level into the viewer's map; a file that opened starts the view afresh.
std::int16_t loadShownLevel();
// The file of the level chosen last.
const char* shownLevelFileName();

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
