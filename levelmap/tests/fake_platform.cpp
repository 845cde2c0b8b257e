// The in-memory console, printer and level files that the viewer's unit tests run on.
#include "fake_platform.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <utility>

#include "screen_memory.h"

namespace {

using FilePlace = std::pair<std::string, std::string>;  // folder, name

// All of the fake's state sits in this one value. Members without an initializer are zeroed both
// in the global below and by fakeReset's Fake{}, so flags start false, counters at 0 and the
// pointers at null.
struct Fake {
  // The test's script: plain key codes, idle, saved and packed mouse entries. nextInput and
  // readRawKey take them from the front.
  std::deque<int> keys;
  // Keyed by folder and name. An unreadable file is stored here too, with no bytes, so it counts
  // as present.
  std::map<FilePlace, std::vector<std::uint8_t>> files;
  std::set<FilePlace> unreadableFiles;
  std::set<std::string> unreadableFolders;
  // One change is made for each saved entry the script reaches, always in ".". A nullopt is a
  // removal.
  std::deque<std::pair<std::string, std::optional<std::vector<std::uint8_t>>>> saves;
  // Set by a saved entry. It is cleared by levelChanged, which reports it once, and by
  // followLevelFile.
  bool levelNews;
  LevelWatch watchMode = LevelWatch::events;
  std::vector<std::string> followed;
  // Matched by name alone, whatever the folder. An error here wins over the file being present or
  // missing.
  std::map<std::string, int> fileErrors;      // in any folder
  // Points at a vector held in files, so each read sees the bytes stored there now.
  const std::vector<std::uint8_t>* openFile;  // the level file being read
  std::size_t readPosition;
  std::vector<std::string> opened;
  // Raised by each successful open and lowered by each close.
  int openCount;
  std::vector<std::uint8_t> printed;
  bool printerFails;
  int printerFinishes;
  int polls;
  int cellWrites;
  // Here row and column index screenMemory.cells from 0, while fakeRowText counts from 1. A row of
  // -1 means no cell is watched.
  int watchRow = -1;
  int watchColumn = -1;
  std::vector<ScreenCell> looks;
  void (*onKeyWait)();
  int terminalColumns = 80;
  int terminalRows = 25;
  bool overviewShown;
  OverviewCell overview[overviewMaxRows][overviewMaxColumns];
  int saveError;
  int savesWritten;
  // Only the pointer and count that keepUnsavedOnExit was given are kept. The bytes are read when
  // fakeUnsavedOnExit is called.
  const std::uint8_t* unsavedMap;
  std::size_t unsavedCount;
};

Fake fake;

// Above every code: the action, the row and the column, seven bits each.
constexpr int mouseFlag = 1 << 21;

// Negative entries are excluded first: idle (-1) and saved (-2) have bit 21 set in two's
// complement and would otherwise pass as mouse entries.
bool isMouseEntry(int entry) {
  return entry >= 0 && (entry & mouseFlag) != 0;
}

}  // namespace

// The action goes in bits 14–20, the row in bits 7–13 and the column in bits 0–6. Each must lie in
// 0–127 to decode back unchanged. For example, action value 1, row 3 and column 10 give 2097152 +
// 16384 + 384 + 10 = 2113930.
int mouseEntry(MouseAction action, int row, int column) {
  return mouseFlag | static_cast<int>(action) << 14 | row << 7 | column;
}

// Resets the shared screen memory too, so no test inherits an earlier test's screen.
void fakeReset() {
  fake = Fake{};
  screenMemory = ScreenMemory{{}, 1, 1, 0x07};
}

// Appends, so several calls queue their codes in order.
void fakeKeys(const std::vector<int>& codes) {
  fake.keys.insert(fake.keys.end(), codes.begin(), codes.end());
}

void fakeFile(const std::string& name, const std::vector<std::uint8_t>& bytes) {
  fake.files[{".", name}] = bytes;
}
void fakeFileIn(const std::string& folder, const std::string& name,
                const std::vector<std::uint8_t>& bytes) {
  fake.files[{folder, name}] = bytes;
}
// The file stands, empty, and is marked. Opening it gives EACCES, while levelFilePresence reports
// it as unreadable.
void fakeUnreadableFile(const std::string& folder, const std::string& name) {
  fake.files[{folder, name}] = {};
  fake.unreadableFiles.insert({folder, name});
}
void fakeUnreadableFolder(const std::string& folder) {
  fake.unreadableFolders.insert(folder);
}
void fakeQueueSave(const std::string& name, const std::vector<std::uint8_t>& bytes) {
  fake.saves.emplace_back(name, bytes);
}
void fakeQueueRemoval(const std::string& name) {
  fake.saves.emplace_back(name, std::nullopt);
}
void fakeWatchMode(LevelWatch mode) {
  fake.watchMode = mode;
}
std::vector<std::string> fakeFollowed() {
  return fake.followed;
}
void fakeFileError(const std::string& name, int error) {
  fake.fileErrors[name] = error;
}
void fakeFailPrinter(bool fail) {
  fake.printerFails = fail;
}
void fakeOnKeyWait(void (*check)()) {
  fake.onKeyWait = check;
}

const std::vector<std::uint8_t>& fakePrinted() {
  return fake.printed;
}
int fakePrinterFinishes() {
  return fake.printerFinishes;
}
int fakeFlickerPolls() {
  return fake.polls;
}
int fakeCellWrites() {
  return fake.cellWrites;
}
std::vector<std::string> fakeFilesOpened() {
  return fake.opened;
}
int fakeOpenLevelFiles() {
  return fake.openCount;
}
std::size_t fakeBytesRead() {
  return fake.readPosition;
}

// Row and columns count from 1 and both ends are included. Each cell gives its low byte as the
// character, so fakeRowText(24, 6, 74) returns 69 characters.
std::string fakeRowText(int row, int fromColumn, int toColumn) {
  std::string text;
  for (int c = fromColumn; c <= toColumn; ++c)
    text += static_cast<char>(screenMemory.cells[row - 1][c - 1] & 0xFF);
  return text;
}

std::string fakeInfoRowText() {
  return fakeRowText(24, 6, 74);
}

bool consoleStart() {
  return true;
}
void consoleEnd() {}

void fakeWatchCell(int row, int column) {
  fake.watchRow = row;
  fake.watchColumn = column;
  fake.looks.clear();
}

const std::vector<ScreenCell>& fakeWatchedLooks() {
  return fake.looks;
}

// Counts every write. While a cell is watched, it records how that cell looks after each write,
// even when a different cell was written.
void displayCellWritten() {
  ++fake.cellWrites;
  if (fake.watchRow >= 0) fake.looks.push_back(screenMemory.cells[fake.watchRow][fake.watchColumn]);
}
void displayBell() {}

void wakeOn(const WakeSource*) {}

// The key-wait hook runs before the script is checked, so it also sees the last painted screen
// when the keys have run out.
InputEvent nextInput() {
  ++fake.polls;
  if (fake.onKeyWait != nullptr) fake.onKeyWait();
  if (fake.keys.empty()) throw KeysRanOut{};
  const int entry = fake.keys.front();
  // A saved entry with nothing queued still wakes the viewer, with news set.
  if (entry == saved) {
    fake.keys.pop_front();
    if (!fake.saves.empty()) {
      const auto& [name, bytes] = fake.saves.front();
      if (bytes)
        fake.files[{".", name}] = *bytes;
      else
        fake.files.erase({".", name});
      fake.saves.pop_front();
    }
    fake.levelNews = true;
    return {InputKind::wake, {}};
  }
  if (entry == idle) {
    fake.keys.pop_front();
    return {InputKind::frame, {}};
  }
  // A key entry is left in place: nextInput only says a key waits, and readRawKey then takes it.
  if (!isMouseEntry(entry)) return {InputKind::key, {}};
  fake.keys.pop_front();
  const MouseEvent event = {static_cast<MouseAction>(entry >> 14 & 0x7F), entry >> 7 & 0x7F,
                            entry & 0x7F};
  return {InputKind::mouse, event};
}

// Drops the entries that only nextInput acts on, without making any queued change. It then hands
// over the low 8 bits of the next code.
std::uint8_t readRawKey() {
  while (!fake.keys.empty() && (fake.keys.front() == idle || fake.keys.front() == saved ||
                                isMouseEntry(fake.keys.front())))
    fake.keys.pop_front();
  if (fake.keys.empty()) throw KeysRanOut{};
  const int code = fake.keys.front();
  fake.keys.pop_front();
  return static_cast<std::uint8_t>(code);
}

// While the printer fails, the bytes are dropped, so fakePrinted holds only output from working
// periods.
void printerWrite(const void* bytes, std::size_t count) {
  if (fake.printerFails) return;
  const auto* from = static_cast<const std::uint8_t*>(bytes);
  fake.printed.insert(fake.printed.end(), from, from + count);
}

// Counts every finish, whether it fails or not.
int printerFinish() {
  ++fake.printerFinishes;
  return fake.printerFails ? EIO : 0;
}

// The name is recorded even when the open fails. Failure reasons take precedence in this order: a
// set error for that name, then EACCES for an unreadable file, then ENOENT.
bool levelFileOpen(const char* folder, const char* name, int& error) {
  fake.opened.push_back(name);
  const auto failing = fake.fileErrors.find(name);
  const auto found = fake.files.find({folder, name});
  const bool unreadable = found != fake.files.end() && fake.unreadableFiles.count(found->first) > 0;
  if (failing != fake.fileErrors.end() || found == fake.files.end() || unreadable) {
    error = failing != fake.fileErrors.end() ? failing->second : unreadable ? EACCES : ENOENT;
    return false;
  }
  fake.openFile = &found->second;
  // Each open starts reading from the first byte, which fakeBytesRead reports.
  fake.readPosition = 0;
  ++fake.openCount;
  return true;
}

// Returns -1 when nothing is open and at every call after the last byte.
int levelFileReadByte() {
  if (fake.openFile == nullptr) return -1;
  if (fake.readPosition >= fake.openFile->size()) return -1;
  return (*fake.openFile)[fake.readPosition++];
}

void levelFileClose() {
  fake.openFile = nullptr;
  --fake.openCount;
}

// The real messages also name the folder, as the system resolves it.
void reportUnopenedLevel(const char*, const char* fileName, int error) {
  std::fprintf(stderr, "levelmap: cannot open the level file %s: %s\n", fileName,
               levelFileErrorText(error));
}

void reportNoLevels(const char*) {
  std::fputs("levelmap: no level files\n", stderr);
}

// Records "folder/name" and drops any news made before the level was followed.
LevelWatch followLevelFile(const char* folder, const char* fileName) {
  fake.followed.push_back(std::string(folder) + "/" + fileName);
  fake.levelNews = false;
  return fake.watchMode;
}

bool levelChanged() {
  const bool news = fake.levelNews;
  fake.levelNews = false;
  return news;
}

// nextInput makes the followed level's news itself.
const WakeSource levelWatchWakeSource = {nullptr, nullptr, nullptr};

int levelFolderError(const char* folder) {
  return fake.unreadableFolders.count(folder) > 0 ? EACCES : 0;
}

// Uses the same precedence as levelFileOpen. The error stays 0 unless the answer is unreadable.
LevelFilePresence levelFilePresence(const char* folder, const char* name, int& error) {
  error = 0;
  if (const auto failing = fake.fileErrors.find(name); failing != fake.fileErrors.end()) {
    error = failing->second;
    return LevelFilePresence::unreadable;
  }
  const FilePlace place = {folder, name};
  if (fake.files.count(place) == 0) return LevelFilePresence::missing;
  if (fake.unreadableFiles.count(place) == 0) return LevelFilePresence::present;
  error = EACCES;
  return LevelFilePresence::unreadable;
}

void fakeTerminalSize(int columns, int rows) {
  fake.terminalColumns = columns;
  fake.terminalRows = rows;
}

bool fakeOverviewShown() {
  return fake.overviewShown;
}

OverviewCell fakeOverviewCell(int row, int column) {
  return fake.overview[row][column];
}

// The terminal's size, capped at the largest overview the fake can hold.
void overviewSize(int& columns, int& rows) {
  columns = fake.terminalColumns < overviewMaxColumns ? fake.terminalColumns : overviewMaxColumns;
  rows = fake.terminalRows < overviewMaxRows ? fake.terminalRows : overviewMaxRows;
}

// Showing or hiding both blank every cell, so fakeOverviewCell only reports cells put since then.
void overviewShow(bool shown) {
  fake.overviewShown = shown;
  for (auto& row : fake.overview)
    for (OverviewCell& cell : row) cell = {0, 0, ' '};
}

// A cell outside the grid is dropped without an error.
void overviewPut(int row, int column, OverviewCell cell) {
  if (row >= 0 && row < overviewMaxRows && column >= 0 && column < overviewMaxColumns)
    fake.overview[row][column] = cell;
}

std::vector<std::uint8_t> fakeFileBytes(const std::string& folder, const std::string& name) {
  const auto found = fake.files.find({folder, name});
  return found == fake.files.end() ? std::vector<std::uint8_t>{} : found->second;
}
bool fakeFileExists(const std::string& folder, const std::string& name) {
  return fake.files.count({folder, name}) > 0;
}
void fakeFailSaves(int error) {
  fake.saveError = error;
}
int fakeSaves() {
  return fake.savesWritten;
}
std::vector<std::uint8_t> fakeUnsavedOnExit() {
  if (fake.unsavedMap == nullptr) return {};
  return {fake.unsavedMap, fake.unsavedMap + fake.unsavedCount};
}

// As the real save sees it: the check against the loaded file, the backup, the tail kept.
LevelSaveResult saveLevelFile(const char* folder, const char* name, const LevelSave& save) {
  const FilePlace place = {folder, name};
  const auto found = fake.files.find(place);
  const bool there = found != fake.files.end();
  // Unless overwriting, the disk must still hold what was loaded. The file must exist exactly when
  // loadedOpened says so, and it must start with the loaded bytes. If fewer bytes were loaded than
  // the map takes, the file must be exactly that long; otherwise a longer file passes. For
  // example, with mapBytes 100 and loadedBytes 60, the file must be exactly 60 bytes.
  if (!save.overwrite) {
    bool same = there == save.loadedOpened;
    if (same && there) {
      const std::vector<std::uint8_t>& bytes = found->second;
      const auto loaded = static_cast<std::size_t>(save.loadedBytes);
      same = (save.loadedBytes < save.mapBytes ? bytes.size() == loaded : bytes.size() >= loaded) &&
             std::equal(save.loaded, save.loaded + loaded, bytes.begin());
    }
    // Nothing is written and no save is counted.
    if (!same) return {LevelSaveOutcome::changedOnDisk, 0, nullptr};
  }
  // Checked after the disk check, so changedOnDisk wins over a set save error.
  if (fake.saveError != 0) return {LevelSaveOutcome::failed, fake.saveError, "cannot save"};
  std::vector<std::uint8_t> written(save.map, save.map + save.mapBytes);
  if (there) {
    const std::vector<std::uint8_t> old = found->second;
    // Bytes beyond the map are kept. A 120-byte file saved with a 100-byte map is written as the
    // 100 map bytes followed by the old bytes 100–119.
    if (old.size() > written.size())
      written.insert(written.end(), old.begin() + save.mapBytes, old.end());
    // The backup, named after the file with "~" added, gets the contents from before this save. It
    // is made only when a file stood there.
    if (save.backup) fake.files[{folder, std::string(name) + "~"}] = old;
  }
  fake.files[place] = written;
  // Counts only the saves that reached the files.
  ++fake.savesWritten;
  return {LevelSaveOutcome::saved, 0, nullptr};
}

void keepUnsavedOnExit(const char*, const char*, const std::uint8_t* map, std::size_t count) {
  fake.unsavedMap = map;
  fake.unsavedCount = count;
}
