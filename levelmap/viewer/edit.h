// Editing the shown level (--edit): the state the edit keys work on, and the functions that the
// viewer's loads, screen and loop call so that everything else follows the edits.
#pragma once

#include <cstdint>

#include "edit_history.h"
#include "info_row.h"
#include "level_map.h"
#include "marks.h"
#include "reaction.h"

struct Viewer;
struct Notices;

// A question on row 24 that the next key answers.
enum class EditQuestion : std::uint8_t { none, overwrite, quit, otherLevel };

struct EditState {
  EditHistory history;      // the shown level's steps
  LevelMap fileMap = {};    // the map as the level's file holds it: loaded, reloaded or saved
  int fileBytes = 0;        // of the map that the file held then (levelFileBytes when whole)
  bool fileOpened = false;  // there was a file at all
  int edited = 0;           // cells that differ from fileMap
  MapCell pen = 0;          // what Space puts
  bool selecting = false;   // V: a selection from the anchor to the cursor
  int anchorRow = 0;
  int anchorColumn = 0;
  CellClip clip;                             // what Y copied, for I
  bool backedUp = false;                     // the shown level's NAME~ is written
  bool savedOnce = false;                    // the shown level was saved in this run
  bool followHeld = false;                   // the followed file changed while edits were unsaved
  EditQuestion asking = EditQuestion::none;  // asked by this key
  EditQuestion asked = EditQuestion::none;   // asked by the key before, answered by this one
  std::uint8_t saving[levelFileBytes] = {};  // the map as a file, for a save or the way out
};

// The edit mark is a bit of marks.h; these are the marks the edit state adds at draw time.
CellMarks editMarksAt(const Viewer& viewer, int row, int column);

// A level was loaded afresh (or again after a change of its followed file): its history starts
// anew, or the file becomes the saved state.
void startEdits(Viewer& viewer);
void followedFileLoaded(Viewer& viewer);
// Called at every key and click, before its command: the questions and news of the key before.
void beginEditKey(Viewer& viewer);
// Whether the followed file's change may be loaded now; if not, row 24 says why.
bool followMayLoad(Viewer& viewer);
// Whether Esc (quit) or L (another level) goes on: a selection is dropped first, and unsaved
// edits ask once.
bool editsLetGo(Viewer& viewer, EditQuestion leaving);
void editNotices(const Viewer& viewer, Notices& notices);

// The edit keys' commands; each does nothing but repaint without --edit.
struct InputEvent;
Reaction setCellCommand(Viewer& viewer, const InputEvent& event);
Reaction putCommand(Viewer& viewer, const InputEvent& event);
Reaction pickCommand(Viewer& viewer, const InputEvent& event);
Reaction selectCommand(Viewer& viewer, const InputEvent& event);
Reaction pasteCommand(Viewer& viewer, const InputEvent& event);
Reaction undoCommand(Viewer& viewer, const InputEvent& event);
Reaction redoCommand(Viewer& viewer, const InputEvent& event);
Reaction saveCommand(Viewer& viewer, const InputEvent& event);
Reaction penClickCommand(Viewer& viewer, const InputEvent& event);
