// The viewer: its state, its screen, its command loop and the commands behind its keys.
// Only viewer.cpp changes the viewer's state; the map, the movement and the printout take what
// they work on as arguments, and the exports never see the viewer.
#pragma once

#include <cstdint>

#include "level_id.h"
#include "level_map.h"
#include "movement.h"

// What the command line adds to the viewer. All off unless asked for; then row 24 stays blank.
struct ViewerExtras {
  bool follow;                // load the level again when its file changes, keeping the view
  bool inspect;               // row 24 shows the cursor cell as the file holds it
  const char* compareFolder;  // the cells that differ from the same level there are marked
  const char* levelsFolder;   // where the shown levels are, to return to after the compared one
};

// All of the viewer's state; only the level prompt (and the start level) change levelId and
// levelFileName, always together.
struct Viewer {
  LevelMap levelMap;
  MapView mapView;
  LevelId levelId;
  char levelFileName[levelFileNameSize];
  ViewerExtras extras = {false, false, nullptr, "."};
  LevelWatch watch = LevelWatch::events;
  bool mapFromFile = false;     // the map was read from the file, not left zero for a missing one
  bool waitingForFile = false;  // the followed file has been missing since its last load
  bool anyChanged = false;
  bool changedSinceKey[mapRows][mapColumns] = {};  // cells the followed loads changed
  LevelMap reloadedMap = {};  // a followed load reads here, so that a missing file keeps the map
  LevelMap comparedMap = {};  // the shown level as the compare folder has it
  bool comparedFound = false;
  int differing = 0;  // cells of the shown level that differ from comparedMap
};

extern Viewer viewer;

// Back to the state at program start: a zero map, a zero view, level 1 of episode 1, no extras.
void resetViewer();
void useViewerExtras(const ViewerExtras& extras);

// The level the next load reads: the level id and the file name it names.
void chooseEpisode(char episode);
void chooseLevel(char level);

// Loads the chosen level into the viewer's map; a file that opened starts the view afresh.
std::int16_t loadShownLevel();
// Loads the followed level again after a change of its file: the view stays, the cells that
// changed are marked until the next key, and a missing file leaves the map as it was.
void reloadFollowedLevel();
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
// Row 24, with extras only: the cursor's cell in raw form on the left, notices on the right.
void showInfoRow();
void flickerCursor();
// Flickers the cursor until a key waits (true) or the followed level's file changed (false).
bool waitForKey();
KeyCode readKeyCode();
void commandLoop();
void selectLevel();
