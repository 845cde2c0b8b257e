// The edit keys and what follows the edits: the marks of the edited cells, row 24's pen and
// state, the save and the questions before leaving unsaved edits.
#include "edit.h"

#include <cstdio>
#include <cstring>

#include "command_notices.h"
#include "prompt.h"
#include "viewer.h"

namespace {

// The cursor's cell in map coordinates: the view's origin plus the cursor's place in the window,
// e.g. origin row 40 and cursor row 3 give map row 43.
int cursorRow(const Viewer& viewer) {
  return viewer.mapView.originRow + viewer.mapView.cursorRow;
}
int cursorColumn(const Viewer& viewer) {
  return viewer.mapView.originColumn + viewer.mapView.cursorColumn;
}

// From the anchor that V fixed to wherever the cursor is now; spannedRect puts the corners in
// order, so the cursor may be above or left of the anchor.
CellRect selection(const Viewer& viewer) {
  const EditState& edit = viewer.edit;
  return spannedRect(edit.anchorRow, edit.anchorColumn, cursorRow(viewer), cursorColumn(viewer));
}

// Each cell becomes two bytes at cellOffset, high byte first: the cell 0x1234 is written as 0x12
// then 0x34.
void serialize(const LevelMap& map, std::uint8_t* bytes) {
  for (int r = 0; r < mapRows; ++r)
    for (int c = 0; c < mapColumns; ++c) {
      const auto offset = static_cast<std::size_t>(cellOffset(r, c));
      bytes[offset] = static_cast<std::uint8_t>(map[r][c] >> 8);
      bytes[offset + 1] = static_cast<std::uint8_t>(map[r][c] & 0xFF);
    }
}

// After every change of the map or of the file: the edit marks, their count, the compare marks
// and what a way out of the program writes.
void followEdits(Viewer& viewer) {
  EditState& edit = viewer.edit;
  // The count is made afresh from every cell against fileMap, so an undo that brings a cell back
  // to the file's value clears its mark even while the history still counts as modified.
  edit.edited = 0;
  for (int r = 0; r < mapRows; ++r)
    for (int c = 0; c < mapColumns; ++c) {
      CellMarks& marks = viewer.marks[r][c];
      const bool edited = viewer.levelMap[r][c] != edit.fileMap[r][c];
      // Only the markEdited bit is set or cleared; the cell's other marks are kept.
      marks = static_cast<CellMarks>(edited ? marks | markEdited : marks & ~markEdited);
      edit.edited += edited;
    }
  markDifferences(viewer);
  const bool modified = historyModified(edit.history);
  // Only a modified map is serialized into saving; otherwise nullptr tells keepUnsavedOnExit there
  // is nothing unsaved to keep.
  if (modified) serialize(viewer.levelMap, edit.saving);
  keepUnsavedOnExit(viewer.options.levelsFolder, viewer.levelFileName,
                    modified ? edit.saving : nullptr, sizeof edit.saving);
  // Nothing is left to lose: the file's change that was held back is shown now.
  if (!modified && edit.followHeld) {
    // Cleared before the reload, so the held change is loaded just once.
    edit.followHeld = false;
    reloadFollowedLevel(viewer);
  }
}

// A step that changed no cell skips the rescan of the whole map, but the window is still
// repainted.
Reaction changed(Viewer& viewer, bool anyCell) {
  if (anyCell) followEdits(viewer);
  return reaction::repaintWindow;
}

// Digits are taken high first: "7F" gives 7 * 16 + 15 = 127. Any other character fails; the caller
// bounds the length to 2 or 4 digits, so the value fits.
bool hexValue(const char* text, unsigned& value) {
  value = 0;
  for (const char* p = text; *p != '\0'; ++p) {
    const char c = *p;
    const int digit = c >= '0' && c <= '9'   ? c - '0'
                      : c >= 'a' && c <= 'f' ? c - 'a' + 10
                      : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                             : -1;
    if (digit < 0) return false;
    value = value << 4 | static_cast<unsigned>(digit);
  }
  return true;
}

void save(Viewer& viewer) {
  EditState& edit = viewer.edit;
  // loaded is the file as it was read, rebuilt from fileMap, and goes with its length fileBytes to
  // saveLevelFile beside the new bytes.
  std::uint8_t loaded[levelFileBytes];
  serialize(edit.fileMap, loaded);
  // The loader reads an odd last byte h as the cell h * 256 - 1.
  if (edit.fileBytes % 2 != 0) {
    // For example, fileBytes 5 makes the last cell index 2 and its stored value 0x11FF when the
    // odd byte was 0x12; adding 1 gives 0x1200, and shifting by 8 gives back 0x12 for byte 4.
    const int last = edit.fileBytes / 2;
    loaded[edit.fileBytes - 1] =
        static_cast<std::uint8_t>((edit.fileMap[last / mapColumns][last % mapColumns] + 1) >> 8);
  }
  // saving holds the whole map, levelFileBytes long, whatever length the file had before.
  serialize(viewer.levelMap, edit.saving);
  // The overwrite flag holds only when the key before was the W that got "changed on disk"; a
  // backup is asked for just once per level, until startEdits clears backedUp.
  const LevelSave request = {edit.saving,
                             levelFileBytes,
                             loaded,
                             edit.fileBytes,
                             edit.fileOpened,
                             edit.asked == EditQuestion::overwrite,
                             viewer.options.backup && !edit.backedUp};
  const LevelSaveResult result =
      saveLevelFile(viewer.options.levelsFolder, viewer.levelFileName, request);
  switch (result.outcome) {
    case LevelSaveOutcome::changedOnDisk:
      // beginEditKey moves this into asked at the next key, so only a W pressed straight after
      // overwrites; any other key drops the question.
      edit.asking = EditQuestion::overwrite;
      sayOnInfoRow(viewer, "changed on disk: W again overwrites it");
      return;
    case LevelSaveOutcome::failed:
      sayOnInfoRow(viewer, "not saved: %s: %s", result.failedStep, std::strerror(result.error));
      return;
    case LevelSaveOutcome::saved: break;
  }
  // Once a backup went with a successful save, the later saves of this level ask for none.
  edit.backedUp = edit.backedUp || request.backup;
  edit.savedOnce = true;
  // After a save the file is the map: fileMap, its length and the load flags are set to match, so
  // followEdits counts no edited cells.
  std::memcpy(edit.fileMap, viewer.levelMap, sizeof edit.fileMap);
  edit.fileBytes = levelFileBytes;
  edit.fileOpened = true;
  viewer.mapFromFile = true;
  viewer.mapBytes = levelFileBytes;
  viewer.waitingForFile = false;
  // The history is marked saved and followHeld cleared before followEdits, so that call finds
  // nothing modified and does not reload a held change of the followed file over the map just
  // saved.
  markHistorySaved(edit.history);
  edit.followHeld = false;
  followEdits(viewer);
  sayOnInfoRow(viewer, "saved %s", viewer.levelFileName);
}

}  // namespace

// Only the selection mark comes from here; the edited mark is kept in viewer.marks by followEdits.
CellMarks editMarksAt(const Viewer& viewer, int row, int column) {
  if (!viewer.edit.selecting) return 0;
  const CellRect rect = selection(viewer);
  const bool inside =
      row >= rect.top && row <= rect.bottom && column >= rect.left && column <= rect.right;
  return inside ? markSelected : 0;
}

// Without --edit nothing is reset; with it the old level's steps are forgotten and
// followedFileLoaded makes the loaded map the saved state.
void startEdits(Viewer& viewer) {
  if (!viewer.options.edit) return;
  EditState& edit = viewer.edit;
  clearHistory(edit.history);
  edit.selecting = false;
  edit.backedUp = false;
  edit.savedOnce = false;
  edit.followHeld = false;
  followedFileLoaded(viewer);
}

void followedFileLoaded(Viewer& viewer) {
  if (!viewer.options.edit) return;
  EditState& edit = viewer.edit;
  // The history is not cleared here: its current position becomes the saved one, so the map just
  // loaded counts as unmodified.
  std::memcpy(edit.fileMap, viewer.levelMap, sizeof edit.fileMap);
  edit.fileBytes = viewer.mapBytes;
  edit.fileOpened = viewer.mapFromFile;
  markHistorySaved(edit.history);
  followEdits(viewer);
}

void beginEditKey(Viewer& viewer) {
  EditState& edit = viewer.edit;
  // A question lasts exactly one key: Esc with unsaved edits sets asking to quit, the next key's
  // call turns it into asked, and a second Esc then finds asked equal to leaving in editsLetGo.
  edit.asked = edit.asking;
  edit.asking = EditQuestion::none;
}

bool followMayLoad(Viewer& viewer) {
  // Without --edit, or with nothing unsaved, the change may load; otherwise it is held and
  // editNotices reports it.
  if (!viewer.options.edit || !historyModified(viewer.edit.history)) return true;
  viewer.edit.followHeld = true;
  return false;
}

bool editsLetGo(Viewer& viewer, EditQuestion leaving) {
  if (!viewer.options.edit) return true;
  EditState& edit = viewer.edit;
  // Esc with a selection only drops the selection; L does not.
  if (edit.selecting && leaving == EditQuestion::quit) {
    edit.selecting = false;
    return false;
  }
  // Leaving with nothing unsaved, or after the question was asked by the key before, goes on and
  // withdraws the unsaved map from keepUnsavedOnExit.
  if (!historyModified(edit.history) || edit.asked == leaving) {
    keepUnsavedOnExit(viewer.options.levelsFolder, viewer.levelFileName, nullptr, 0);
    return true;
  }
  edit.asking = leaving;
  sayOnInfoRow(viewer, "unsaved: W saves, %s",
               leaving == EditQuestion::quit ? "Esc quits" : "L goes on");
  return false;
}

void editNotices(const Viewer& viewer, Notices& notices) {
  if (!viewer.options.edit) return;
  const EditState& edit = viewer.edit;
  if (edit.followHeld) addNotice(notices, 0, "file changed on disk, not loaded over the edits");
  // The pen is shown as four hex digits, e.g. 0x01A0 as "pen 01A0".
  addNotice(notices, 1, "pen %04X", edit.pen);
  if (historyModified(edit.history))
    addNotice(notices, 0, "%d edited, not saved", edit.edited);
  else
    addNotice(notices, 0, "%s", edit.savedOnce ? "saved" : "not modified");
}

Reaction setCellCommand(Viewer& viewer, const InputEvent&) {
  if (!viewer.options.edit) return reaction::repaintWindow;
  char answer[8];
  if (!askOnInfoRow(viewer, "cell value (4 hex digits, or 2 for the kind):", answer, sizeof answer))
    return reaction::repaintWindow;
  unsigned value = 0;
  const std::size_t length = std::strlen(answer);
  // The answer buffer holds at most 7 characters; any length but 4 or 2, or a character that is
  // not a hex digit, changes nothing.
  if ((length != 4 && length != 2) || !hexValue(answer, value)) {
    sayOnInfoRow(viewer, "4 hex digits set the cell, 2 its kind; nothing changed");
    return reaction::repaintWindow;
  }
  const int row = cursorRow(viewer);
  const int column = cursorColumn(viewer);
  const MapCell old = viewer.levelMap[row][column];
  // Two digits replace only the low byte: the cell 0x1234 and the answer "7F" give 0x127F.
  const auto cell = static_cast<MapCell>(length == 4 ? value : (old & 0xFF00) | value);
  return changed(viewer, putCell(viewer.levelMap, viewer.edit.history, row, column, cell));
}

Reaction putCommand(Viewer& viewer, const InputEvent&) {
  if (!viewer.options.edit) return reaction::repaintWindow;
  EditState& edit = viewer.edit;
  // Space with a selection fills it with the pen as one step and ends the selection; without one
  // it puts the pen in the cursor's cell.
  if (edit.selecting) {
    edit.selecting = false;
    return changed(viewer, fillRect(viewer.levelMap, edit.history, selection(viewer), edit.pen));
  }
  return changed(viewer, putCell(viewer.levelMap, edit.history, cursorRow(viewer),
                                 cursorColumn(viewer), edit.pen));
}

Reaction pickCommand(Viewer& viewer, const InputEvent&) {
  if (!viewer.options.edit) return reaction::repaintWindow;
  EditState& edit = viewer.edit;
  // Y with a selection copies it into the clip; without one the pen takes the cursor's cell.
  if (edit.selecting) {
    const CellRect rect = selection(viewer);
    copyRect(viewer.levelMap, rect, edit.clip);
    edit.selecting = false;
    sayOnInfoRow(viewer, "copied %d x %d", edit.clip.columns, edit.clip.rows);
  } else {
    edit.pen = viewer.levelMap[cursorRow(viewer)][cursorColumn(viewer)];
  }
  return reaction::repaintWindow;
}

Reaction selectCommand(Viewer& viewer, const InputEvent&) {
  if (!viewer.options.edit) return reaction::repaintWindow;
  EditState& edit = viewer.edit;
  // Each press moves the anchor to the cursor, whether the selection starts or ends.
  edit.selecting = !edit.selecting;
  edit.anchorRow = cursorRow(viewer);
  edit.anchorColumn = cursorColumn(viewer);
  return reaction::repaintWindow;
}

Reaction pasteCommand(Viewer& viewer, const InputEvent&) {
  if (!viewer.options.edit) return reaction::repaintWindow;
  EditState& edit = viewer.edit;
  // A clip with no rows means Y has copied nothing in this run yet.
  if (edit.clip.rows == 0) {
    sayOnInfoRow(viewer, "nothing copied: V, move, then Y");
    return reaction::repaintWindow;
  }
  return changed(viewer, pasteClip(viewer.levelMap, edit.history, edit.clip, cursorRow(viewer),
                                   cursorColumn(viewer)));
}

Reaction undoCommand(Viewer& viewer, const InputEvent&) {
  if (!viewer.options.edit) return reaction::repaintWindow;
  CellRect touched;
  if (!undoStep(viewer.levelMap, viewer.edit.history, touched))
    sayOnInfoRow(viewer, "nothing to undo");
  // followEdits runs even when there was nothing to undo.
  return changed(viewer, true);
}

Reaction redoCommand(Viewer& viewer, const InputEvent&) {
  if (!viewer.options.edit) return reaction::repaintWindow;
  CellRect touched;
  if (!redoStep(viewer.levelMap, viewer.edit.history, touched))
    sayOnInfoRow(viewer, "nothing to redo");
  return changed(viewer, true);
}

Reaction saveCommand(Viewer& viewer, const InputEvent&) {
  if (viewer.options.edit) save(viewer);
  return reaction::repaintWindow;
}

Reaction penClickCommand(Viewer& viewer, const InputEvent& event) {
  // A click below or right of the window changes nothing; inside it, the window's row and column
  // plus the view's origin give the map cell.
  if (!viewer.options.edit || event.mouse.row >= windowRows || event.mouse.column >= windowColumns)
    return reaction::repaintWindow;
  const MapView& view = viewer.mapView;
  return changed(viewer,
                 putCell(viewer.levelMap, viewer.edit.history, view.originRow + event.mouse.row,
                         view.originColumn + event.mouse.column, viewer.edit.pen));
}
