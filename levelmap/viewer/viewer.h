// The viewer's state and its run: the one Viewer that main owns, the loads of the shown level,
// and the command loop with the commands behind its keys and mouse actions. Every function here
// takes the Viewer it works on; the map, the movement and the printout take only their parts of
// it, and the exports never see it. The files of this folder: viewer.cpp (start-up and the
// loads), commands.cpp (the command table and the loop), reaction.h (what a command asks of the
// loop), screen.cpp (the window and the text rows), marks.* (what a cell's marks look like),
// info_row.* (row 24's notices), finding.* (the search, the walk between marks, the go-to),
// prompt.* (row 24's prompt), help_screen.* and key_help.* (the help screen and the keys' help
// lines), command_notices.* (row 24 on P and L), overview.* (the whole map at a glance), edit.*
// and edit_history.* (--edit).
#pragma once

#include <cstdint>

#include "edit.h"
#include "info_row.h"
#include "level_id.h"
#include "level_map.h"
#include "marks.h"
#include "movement.h"
#include "platform.h"
#include "reaction.h"

// What the command line adds to the viewer; all off unless asked for, and then row 24 stays
// blank.
struct ViewerOptions {
  bool follow = false;   // load the level again when its file changes
  bool inspect = false;  // row 24 shows the cursor cell as the file holds it
  const char* compareFolder =
      nullptr;                     // the cells that differ from the same level there are marked
  const char* levelsFolder = ".";  // where the shown levels are
  bool mouse = false;              // clicks and the wheel are read (the help screen lists it)
  // The pixels each code's glyph lights in the console's font, for the overview's colours;
  // nullptr where there is no font.
  const std::uint8_t* glyphInk = nullptr;
  bool edit = false;   // the edit keys change the shown level, W saves it
  bool backup = true;  // the first save of a level keeps the file as it was as NAME~
};

// All of the viewer's state, as at program start. Only the level prompt (and the start level)
// change levelId and levelFileName, always together.
struct Viewer {
  LevelMap levelMap = {};
  MapView mapView = {0, 0, 0, 0};
  LevelId levelId = firstLevel;
  char levelFileName[levelFileNameSize] = {};
  ViewerOptions options;
  bool infoRowLive = false;  // row 24 is written: some option or key uses it
  LevelLoad shownLoad = {};  // the last load of the shown level, reported after the run
  LevelWatch watch = LevelWatch::events;  // how the followed file is watched
  bool mapFromFile = false;     // the map was read from the file, not left zero for a missing one
  int mapBytes = 0;             // of the file the map was read from (levelFileBytes when whole)
  bool waitingForFile = false;  // the followed file has been missing since its last load
  MapMarks marks = {};          // each cell's marks (marks.h)
  bool anyChanged = false;      // some cell carries markChanged
  int differing = 0;            // cells that carry markDiffers
  LevelMap reloadedMap = {};    // a followed load reads here, so that a missing file keeps the map
  LevelMap comparedMap = {};    // the shown level as the compare folder has it
  bool comparedFound = false;
  bool searched = false;             // the cells the last search found carry markMatch
  MapCell searchedValue = 0;         // what it looked for: a cell value, or a kind in the low byte
  bool searchedKind = false;         // it looked for a kind
  char notice[infoLength + 1] = {};  // the last command's word on row 24, until the next input
  EditState edit;                    // the edits of the shown level (edit.h)
};

// A viewer at program start on the first level, with those options.
void startViewer(Viewer& viewer, const ViewerOptions& options);

// The level the next load reads: the level id and the file name it names.
void chooseEpisode(Viewer& viewer, char episode);
void chooseLevel(Viewer& viewer, char level);

// Loads the chosen level into the viewer's map; a file that opened starts the view afresh.
LevelLoad loadShownLevel(Viewer& viewer);
// Loads the followed level again after a change of its file: the view stays, the cells that
// changed are marked (until C clears them), and a missing file leaves the map as it was.
void reloadFollowedLevel(Viewer& viewer);
// Marks the cells that differ from the compared copy, and counts them.
void markDifferences(Viewer& viewer);

// A key as the command table holds it: an ordinary key's character code, or an extended key's
// scan code negated in 8 bits; letters upper-cased.
using KeyCode = std::int8_t;

// The command table's keys: a KeyCode widened to 16 bits, or the input that is no key, past the
// KeyCodes' range.
constexpr std::int16_t mouseKey(MouseAction action) {
  return static_cast<std::int16_t>(0x100 + static_cast<int>(action));
}
constexpr std::int16_t levelChangedKey = 0x200;  // the followed level's file has news

struct Command {
  std::int16_t keyValue;
  // event: the input that ran it (the mouse's cell); keys need nothing of it.
  Reaction (*action)(Viewer& viewer, const InputEvent& event);
};

extern const Command commandTable[];
extern const int commandCount;

// Start-up, the command loop and back: the whole run of the viewer on a started console.
void runViewer(Viewer& viewer);
// On standard error, once the terminal is handed back: why the level shown last did not open.
void reportUnopenedShownLevel(const Viewer& viewer);

void setUpScreen();
void drawWindow(const Viewer& viewer);
void showStatus(const Viewer& viewer);
// Row 24, once it is live: the cursor's cell in raw form on the left, notices on the right.
void showInfoRow(const Viewer& viewer);
void flickerCursor(const Viewer& viewer);
KeyCode readKeyCode();
void commandLoop(Viewer& viewer);
void selectLevel(Viewer& viewer);
