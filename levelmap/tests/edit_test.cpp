// Editing the shown level on the in-memory console: the edit keys and the prompt, row 24's pen and
// state, the marks of the edited cells, the save with its checks and files, and the questions
// before unsaved edits are left.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "case_name.h"
#include "fake_platform.h"
#include "key_script.h"
#include "level_map.h"
#include "screen_memory.h"
#include "viewer.h"

namespace {

// One viewer shared by every test; SetUp resets the fakes and each test starts it again through
// startViewer, while goOn keeps driving the same one, so its map, history and edit count carry
// over between the steps of a test.
Viewer viewer;

constexpr int infoRow = 24;
constexpr int textColumn = 6;
// The tests never name a file, so this is the name the viewer's starting level is read from and
// saved to, with its backup under the same name plus "~".
constexpr char levelName[] = "worldal1.vt1";

// Every cell 0x1E41 but the one under the cursor at the start, 0x5A30, so that picking and
// putting show.
constexpr MapCell plainCell = 0x1E41;
// The inspection test bears out the layout: start cell (10, 40) is reported at offset 0A50, that
// is (10 * 128 + 40) * 2 = 2640 bytes.
constexpr MapCell firstCell = 0x5A30;
constexpr int startRow = 10;
constexpr int startColumn = 40;

// Each cell is written high byte first, 0x1E then 0x41. The start cell is overwritten only when
// the file reaches it, so a short length stays a plain prefix; with length 3001 the last byte is a
// lone 0x1E, half a cell.
std::vector<std::uint8_t> levelBytes(std::size_t length = levelFileBytes) {
  std::vector<std::uint8_t> bytes;
  for (std::size_t i = 0; i < length; ++i)
    bytes.push_back(static_cast<std::uint8_t>(i % 2 == 0 ? plainCell >> 8 : plainCell & 0xFF));
  const auto first = static_cast<std::size_t>(cellOffset(startRow, startColumn));
  if (length >= first + 2) {
    bytes[first] = firstCell >> 8;
    bytes[first + 1] = firstCell & 0xFF;
  }
  return bytes;
}

// Reads a cell back high byte first; at() throws when a saved file is too short, so the test fails
// instead of reading past the end.
MapCell fileCell(const std::vector<std::uint8_t>& bytes, int row, int column) {
  const auto offset = static_cast<std::size_t>(cellOffset(row, column));
  return static_cast<MapCell>(bytes.at(offset) << 8 | bytes.at(offset + 1));
}

// A cell of the viewer's map, counted from the start's cursor cell.
MapCell shown(int rows, int columns) {
  return viewer.levelMap[startRow + rows][startColumn + columns];
}

// Leading blanks are cut so the expected texts need not know where the row's text is placed; a
// blank row gives the empty string.
std::string infoText() {
  std::string text = fakeInfoRowText();
  const std::size_t start = text.find_first_not_of(' ');
  return start == std::string::npos ? "" : text.substr(start);
}

// Each character becomes its own key code, as the keyboard would give it.
std::vector<int> typed(const std::string& text) {
  return std::vector<int>(text.begin(), text.end());
}

const std::vector<int> right = extendedKey(scanRight);
const std::vector<int> down = extendedKey(scanDown);
const std::vector<int> enter = {keyEnter};
const std::vector<int> esc = {keyEsc};

// Editing is off in the default options; follow also turns on watching the file for changes made
// on disk.
ViewerOptions editing(bool follow = false) {
  ViewerOptions options;
  options.follow = follow;
  options.edit = true;
  return options;
}

class EditTest : public ::testing::Test {
 protected:
  void SetUp() override { fakeReset(); }

  // The fake keyboard throws KeysRanOut once the script is used up, which is how a run that would
  // otherwise wait for the next key ends.
  void run(const ViewerOptions& options, const std::vector<int>& keys) {
    startViewer(viewer, options);
    fakeKeys(keys);
    EXPECT_THROW(runViewer(viewer), KeysRanOut);
  }
  // Goes on with more keys without restarting, so the map, the history, the pen and the selection
  // stay as the last run left them.
  void goOn(const std::vector<int>& keys) {
    fakeKeys(keys);
    EXPECT_THROW(commandLoop(viewer), KeysRanOut);
  }
};

// A key script from the top-left cell, and the cells it leaves changed.
struct KeyCase {
  const char* what;
  std::vector<int> keys;
  // Row and column offsets from the start cell, each with the value it must hold afterwards.
  std::vector<std::pair<std::pair<int, int>, MapCell>> cells;  // from the start: value
  // The number of cells the viewer counts as edited once the keys are done.
  int edited;
};

class EditKeys : public EditTest, public ::testing::WithParamInterface<KeyCase> {};

// The pen starts at 0000 (row 24 shows it), so Space without Y puts 0. In the paste case the copy
// of (0,0)-(0,1) lands at (1,1): only (1,1) changes, since (1,2) already holds plainCell, hence
// one edit. In the Backspace case the prompt keeps the X, Backspace removes it, and 5A3 plus 1
// gives 0x5A31. Two digits replace only the low byte: 0x1E41 with 7F becomes 0x1E7F.
const KeyCase keyCases[] = {
    {"four digits set the cell", joined({enter, typed("12ab"), enter}), {{{0, 0}, 0x12AB}}, 1},
    {"two digits set the kind", joined({right, enter, typed("7F"), enter}), {{{0, 1}, 0x1E7F}}, 1},
    {"three digits change nothing", joined({enter, typed("123"), enter}), {{{0, 0}, firstCell}}, 0},
    {"no hex digits change nothing", joined({enter, typed("zz"), enter}), {{{0, 0}, firstCell}}, 0},
    {"Esc at the prompt changes nothing",
     joined({enter, typed("12"), esc}),
     {{{0, 0}, firstCell}},
     0},
    {"Backspace takes a digit back",
     joined({enter, typed("5A3X"), {keyBackspace}, typed("1"), enter}),
     {{{0, 0}, 0x5A31}},
     1},
    {"an extended key at the prompt types nothing",
     joined({enter, typed("00"), right, typed("11"), enter}),
     {{{0, 0}, 0x0011}},
     1},
    {"the same value again is no edit",
     joined({enter, typed("5a30"), enter}),
     {{{0, 0}, firstCell}},
     0},
    {"Y picks, Space puts", joined({{'y'}, right, {' '}}), {{{0, 1}, firstCell}}, 1},
    {"a selection filled with the pen",
     joined({{'Y'}, right, {'V'}, right, down, {' '}}),
     {{{0, 1}, firstCell},
      {{0, 2}, firstCell},
      {{1, 1}, firstCell},
      {{1, 2}, firstCell},
      {{2, 1}, plainCell}},
     4},
    {"a copy pasted at the cursor",
     joined({{'V'}, right, {'Y'}, down, {'I'}}),
     {{{1, 1}, firstCell}, {{1, 2}, plainCell}, {{0, 0}, firstCell}},
     1},
    {"V again drops the selection",
     joined({{'V'}, right, {'V'}, {' '}}),
     {{{0, 0}, firstCell}, {{0, 1}, 0}},
     1},
    {"Esc drops the selection without quitting",
     joined({{'V'}, right, esc, {' '}}),
     {{{0, 0}, firstCell}, {{0, 1}, 0}},
     1},
    {"a paste before a copy changes nothing", {'I'}, {{{0, 0}, firstCell}}, 0},
    {"U undoes a fill as one step",
     joined({{'V'}, right, down, {' '}, {'U'}}),
     {{{0, 0}, firstCell}, {{1, 1}, plainCell}},
     0},
    {"R redoes it",
     joined({{'V'}, right, down, {' '}, {'U'}, {'R'}}),
     {{{0, 0}, 0}, {{1, 1}, 0}},
     4},
    {"U with nothing to undo", {'U', 'R'}, {{{0, 0}, firstCell}}, 0},
};

// Every listed cell is checked with its place in the message, and the edit count shows that undo
// lowers it again.
TEST_P(EditKeys, ChangeTheMapAsTheySay) {
  const KeyCase& test = GetParam();
  fakeFile(levelName, levelBytes());
  run(editing(), test.keys);
  for (const auto& [place, value] : test.cells)
    EXPECT_EQ(shown(place.first, place.second), value)
        << "row " << place.first << ", column " << place.second;
  EXPECT_EQ(viewer.edit.edited, test.edited);
}

// Each case is named after its description, so a failing one shows which key script it was.
INSTANTIATE_TEST_SUITE_P(Keys, EditKeys, ::testing::ValuesIn(keyCases),
                         test_support::caseName<KeyCase>);

// Without the edit option the same keys touch neither the map nor the file, and row 24 stays 80
// blanks.
TEST_F(EditTest, WithoutEditTheEditKeysOnlyRepaint) {
  fakeFile(levelName, levelBytes());
  run({}, joined({{'Y'}, right, {' ', 'V', 'I', 'U', 'R', 'W', keyCtrlS}, enter, typed("12")}));
  EXPECT_EQ(shown(0, 1), plainCell);
  EXPECT_EQ(fakeSaves(), 0);
  EXPECT_EQ(fakeFileBytes(".", levelName), levelBytes());
  EXPECT_EQ(fakeRowText(infoRow), std::string(80, ' '));
}

// The state is measured against the saved position: undoing below a save counts the edits as
// unsaved again, and redoing back to it shows saved once more.
TEST_F(EditTest, Row24ShowsThePenAndTheState) {
  fakeFile(levelName, levelBytes());
  run(editing(), {});
  EXPECT_EQ(infoText(), "pen 0000 \xB3 not modified");
  goOn(joined({{'Y', 'V'}, right, right, {' '}}));
  EXPECT_EQ(infoText(), "pen 5A30 \xB3 2 edited, not saved");
  goOn({'W'});
  EXPECT_EQ(infoText(), "saved worldal1.vt1 \xB3 pen 5A30 \xB3 saved");
  goOn({'U'});
  EXPECT_EQ(infoText(), "pen 5A30 \xB3 2 edited, not saved") << "the history outlives a save";
  goOn({'R'});
  EXPECT_EQ(infoText(), "pen 5A30 \xB3 saved");
  goOn(joined({enter, typed("1")}));
  EXPECT_EQ(fakeRowText(infoRow, textColumn, textColumn + 46),
            "cell value (4 hex digits, or 2 for the kind): 1");
}

// Cells edited at columns +0 and +3; after moving down one row, [ looks back in reading order and
// finds (start row, column +3) first, and the next [ finds column +0.
TEST_F(EditTest, EditedCellsAreMarkedAndBracketsWalkToThem) {
  fakeFile(levelName, levelBytes());
  run(editing(), joined({{' '}, right, right, right, {' '}, down, {'['}}));
  EXPECT_NE(screenMemory.cells[startRow][startColumn], cellGlyph(0));
  EXPECT_EQ(screenMemory.cells[startRow][startColumn + 1], cellGlyph(plainCell));
  EXPECT_EQ(viewer.mapView.cursorColumn, startColumn + 3) << "[ goes to the edited cell before";
  EXPECT_EQ(viewer.mapView.cursorRow, startRow);
  goOn({'['});
  EXPECT_EQ(viewer.mapView.cursorColumn, startColumn);
  goOn({']'});
  EXPECT_EQ(viewer.mapView.cursorColumn, startColumn + 3);
  goOn({'U', 'U', ']'});
  EXPECT_EQ(infoText(), "no marked cells \xB3 pen 0000 \xB3 not modified");
  EXPECT_EQ(screenMemory.cells[startRow][startColumn], cellGlyph(firstCell))
      << "an undone cell is not marked";
}

// Y picks the start cell into the pen; the click at row 3 column 4 puts it there without moving
// the cursor, and the one at row 22 falls outside the map window.
TEST_F(EditTest, TheRightButtonPutsThePenAtTheClickedCell) {
  fakeFile(levelName, levelBytes());
  run(editing(),
      {'Y', mouseEntry(MouseAction::rightPress, 3, 4), mouseEntry(MouseAction::rightPress, 22, 4)});
  EXPECT_EQ(viewer.levelMap[3][4], firstCell);
  EXPECT_EQ(viewer.mapView.cursorColumn, startColumn) << "the cursor stays";
  EXPECT_EQ(viewer.edit.edited, 1) << "a click below the window puts nothing";
}

// The file as it is saved, by its length when loaded.
struct LengthCase {
  const char* what;
  std::size_t length;
};

class SavedLengths : public EditTest, public ::testing::WithParamInterface<LengthCase> {};

const LengthCase lengthCases[] = {
    {"a short file of an odd length is made whole", 3001},
    {"an exact file", levelFileBytes},
    {"a long file keeps its tail", levelFileBytes + 7},
};

// For 3001 bytes the save is levelFileBytes long; the cells the file lacked hold 0xFEFF from the
// loading, and the tail range is empty. For levelFileBytes + 7 the seven extra bytes come back
// after the map unchanged.
TEST_P(SavedLengths, AreWholeAndKeepTheTail) {
  const std::size_t length = GetParam().length;
  std::vector<std::uint8_t> loaded = levelBytes(length);
  for (std::size_t i = levelFileBytes; i < length; ++i) loaded[i] = static_cast<std::uint8_t>(i);
  fakeFile(levelName, loaded);
  run(editing(), joined({{'Y'}, right, {' ', 'W'}}));
  const std::vector<std::uint8_t> saved = fakeFileBytes(".", levelName);
  ASSERT_EQ(saved.size(), std::max<std::size_t>(length, levelFileBytes));
  EXPECT_EQ(fileCell(saved, startRow, startColumn + 1), firstCell);
  // The cells a short file lacked are written as the map holds them: the loader's fill.
  EXPECT_EQ(fileCell(saved, 89, 127), length < levelFileBytes ? 0xFEFF : plainCell);
  EXPECT_TRUE(std::equal(loaded.begin() + std::min<std::size_t>(length, levelFileBytes),
                         loaded.end(), saved.begin() + levelFileBytes))
      << "the bytes after the map";
  EXPECT_EQ(fakeFileBytes(".", std::string(levelName) + "~"), loaded);
  EXPECT_EQ(infoText(), "saved worldal1.vt1 \xB3 pen 5A30 \xB3 saved") << "no short file any more";
}

INSTANTIATE_TEST_SUITE_P(Lengths, SavedLengths, ::testing::ValuesIn(lengthCases),
                         test_support::caseName<LengthCase>);

// The Ctrl+S after U writes the original bytes back, yet the backup keeps what the first save
// found; with backup off no "~" file is made at all.
TEST_F(EditTest, OnlyTheFirstSaveKeepsTheBackupAndNoBackupKeepsNone) {
  fakeFile(levelName, levelBytes());
  run(editing(), {' ', 'W', 'U', keyCtrlS});
  EXPECT_EQ(fakeSaves(), 2);
  EXPECT_EQ(fakeFileBytes(".", std::string(levelName) + "~"), levelBytes());
  EXPECT_EQ(fakeFileBytes(".", levelName), levelBytes()) << "undone and saved again";

  fakeReset();
  fakeFile(levelName, levelBytes());
  ViewerOptions options = editing();
  options.backup = false;
  run(options, {' ', 'W'});
  EXPECT_EQ(fakeSaves(), 1);
  EXPECT_FALSE(fakeFileExists(".", std::string(levelName) + "~"));
}

// The first W finds the file differs from what was loaded and writes nothing; any other key in
// between cancels the question, so only W right after it overwrites, and the backup then holds the
// outside version.
TEST_F(EditTest, AFileChangedOnDiskIsNotOverwrittenUntilWAgain) {
  fakeFile(levelName, levelBytes());
  run(editing(), {' '});
  std::vector<std::uint8_t> outside = levelBytes();
  outside[500] = 0x77;
  fakeFile(levelName, outside);
  goOn({'W'});
  EXPECT_EQ(fakeFileBytes(".", levelName), outside);
  EXPECT_EQ(infoText(), "changed on disk: W again overwrites it \xB3 1 edited, not saved");
  goOn({'x', 'W'});
  EXPECT_EQ(fakeFileBytes(".", levelName), outside) << "only the very next key overwrites";
  goOn({'W'});
  EXPECT_EQ(fileCell(fakeFileBytes(".", levelName), startRow, startColumn), 0);
  EXPECT_EQ(fakeFileBytes(".", std::string(levelName) + "~"), outside);
}

// The error text takes the place of the pen on row 24, while the edited map stays in memory and in
// what is kept on the way out.
TEST_F(EditTest, AFailedSaveSaysWhyAndKeepsTheEdits) {
  fakeFile(levelName, levelBytes());
  fakeFailSaves(EACCES);
  run(editing(), {' ', 'W'});
  EXPECT_EQ(fakeFileBytes(".", levelName), levelBytes());
  EXPECT_EQ(infoText(), "not saved: cannot save: Permission denied \xB3 1 edited, not saved")
      << "the pen gives way first";
  EXPECT_EQ(shown(0, 0), 0);
  EXPECT_FALSE(fakeUnsavedOnExit().empty()) << "a way out would still keep the edits";
}

// With no file, the map is saved as a whole new file of levelFileBytes and the cursor starts at
// the corner; nothing exists to back up.
TEST_F(EditTest, AMissingLevelIsSavedAsANewFile) {
  run(editing(), joined({enter, typed("0102"), enter, {'W'}}));
  const std::vector<std::uint8_t> saved = fakeFileBytes(".", levelName);
  ASSERT_EQ(saved.size(), levelFileBytes);
  EXPECT_EQ(fileCell(saved, 0, 0), 0x0102) << "a level never read has its view at the corner";
  EXPECT_FALSE(fakeFileExists(".", std::string(levelName) + "~"));
}

// Esc and L with unsaved edits ask once; the same key again goes on, W saves.
TEST_F(EditTest, LeavingUnsavedEditsAsksFirst) {
  fakeFile(levelName, levelBytes());
  startViewer(viewer, editing());
  fakeKeys({' ', keyEsc});
  EXPECT_THROW(runViewer(viewer), KeysRanOut) << "the first Esc does not quit";
  EXPECT_EQ(infoText(), "unsaved: W saves, Esc quits \xB3 pen 0000 \xB3 1 edited, not saved");
  fakeKeys({keyEsc});
  commandLoop(viewer);  // returns: quit
  EXPECT_EQ(fakeSaves(), 0);
  EXPECT_TRUE(fakeUnsavedOnExit().empty()) << "left on purpose: nothing to keep on the way out";

  fakeReset();
  fakeFile(levelName, levelBytes());
  run(editing(), {' ', 'L', 'L', '2', '1'});
  EXPECT_EQ(viewer.levelId.episode, '2') << "L again goes on to the level prompt";

  fakeReset();
  fakeFile(levelName, levelBytes());
  startViewer(viewer, editing());
  fakeKeys({' ', 'L', 'W', keyEsc});
  runViewer(viewer);  // saved, so the Esc quits
  EXPECT_EQ(fakeSaves(), 1);
  EXPECT_EQ(viewer.levelId.episode, '1');
}

// The undo brings the edit count back to zero, so Esc quits at once and runViewer returns instead
// of running out of keys.
TEST_F(EditTest, QuittingWithoutEditsAndWithASelectionAsksNothing) {
  fakeFile(levelName, levelBytes());
  startViewer(viewer, editing());
  fakeKeys({' ', 'U', keyEsc});
  runViewer(viewer);
  EXPECT_EQ(fakeSaves(), 0);
}

// The queued outside change comes in through the saved key entry; while an edit is unsaved the map
// keeps it, and undoing the last edit lets the waiting change load.
TEST_F(EditTest, AFollowedChangeWaitsWhileThereAreUnsavedEdits) {
  fakeFile(levelName, levelBytes());
  std::vector<std::uint8_t> outside = levelBytes();
  outside[cellOffset(5, 5) + 1] = 0x42;
  fakeQueueSave(levelName, outside);
  run(editing(true), {' ', saved});
  EXPECT_EQ(viewer.levelMap[5][5], plainCell);
  EXPECT_EQ(shown(0, 0), 0);
  EXPECT_EQ(infoText(), "file changed on disk, not loaded over the edits \xB3 1 edited, not saved");
  // Undone to the file as loaded: nothing is left to lose, and the change shows.
  goOn({'U'});
  EXPECT_EQ(viewer.levelMap[5][5], 0x1E42);
  EXPECT_EQ(shown(0, 0), firstCell);
  // The followed change is marked until C, as every change of the followed file is.
  EXPECT_EQ(infoText(), "1 changed \xB3 pen 0000 \xB3 not modified");
}

// With no edits the change loads at once and becomes the base the save compares against, so the
// later W is not stopped as a change on disk.
TEST_F(EditTest, AFollowedChangeWithoutEditsIsLoadedAndBecomesTheSavedState) {
  fakeFile(levelName, levelBytes());
  std::vector<std::uint8_t> outside = levelBytes();
  outside[cellOffset(5, 5) + 1] = 0x42;
  fakeQueueSave(levelName, outside);
  run(editing(true), {saved, ' ', 'W'});
  EXPECT_EQ(viewer.levelMap[5][5], 0x1E42);
  EXPECT_EQ(fakeSaves(), 1) << "the reloaded file is what the save checks against";
}

// The edited start cell differs from the copy in orig, so exactly one cell is counted as
// differing, and the printout is drawn from the edited map.
TEST_F(EditTest, PrintsInspectionAndComparisonFollowTheEdits) {
  fakeFile(levelName, levelBytes());
  fakeFileIn("orig", levelName, levelBytes());
  ViewerOptions options = editing();
  options.inspect = true;
  options.compareFolder = "orig";
  run(options, joined({enter, typed("0C42"), enter, {'P'}}));
  EXPECT_EQ(fakeRowText(infoRow, textColumn, textColumn + 36),
            "Cell 0C42 kind 42 high 0C offset 0A50");
  EXPECT_EQ(viewer.differing, 1);
  ASSERT_FALSE(fakePrinted().empty());
  EXPECT_EQ(std::count(fakePrinted().begin(), fakePrinted().end(), 'B'), 1)
      << "the printout shows the edited cell";
}

// Nothing is kept before the first edit; after Space the whole edited map is held for the way out,
// and W saving clears it again.
TEST_F(EditTest, TheWayOutKeepsTheEditedMapWhileItIsUnsaved) {
  fakeFile(levelName, levelBytes());
  run(editing(), {});
  EXPECT_TRUE(fakeUnsavedOnExit().empty());
  goOn({' '});
  const std::vector<std::uint8_t> kept = fakeUnsavedOnExit();
  ASSERT_EQ(kept.size(), levelFileBytes);
  EXPECT_EQ(fileCell(kept, startRow, startColumn), 0);
  EXPECT_EQ(fileCell(kept, startRow, startColumn + 1), plainCell);
  goOn({'W'});
  EXPECT_TRUE(fakeUnsavedOnExit().empty());
}

}  // namespace
