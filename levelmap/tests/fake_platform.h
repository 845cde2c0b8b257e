// The in-memory console, printer and level files that the viewer's unit tests run on.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform.h"

// Thrown by the keyboard when a test's keys run out, so a loop that waits for more ends the test.
struct KeysRanOut {};

// A key script entry: a code readRawKey gives (nextInput says a key waits), or idle (nextInput
// gives a frame), or saved: the next of the queued file changes is made, and nextInput wakes with
// levelChanged's news; or a mouse event (nextInput gives it, readRawKey passes over it).
constexpr int idle = -1;
constexpr int saved = -2;
int mouseEntry(MouseAction action, int row, int column);

void fakeReset();
void fakeKeys(const std::vector<int>& codes);
void fakeFile(const std::string& name, const std::vector<std::uint8_t>& bytes);
// Level files in other folders than "."; one that is there but cannot be read; a folder that
// cannot be listed.
void fakeFileIn(const std::string& folder, const std::string& name,
                const std::vector<std::uint8_t>& bytes);
void fakeUnreadableFile(const std::string& folder, const std::string& name);
void fakeUnreadableFolder(const std::string& folder);
// The changes that the script's saved entries make in ".", in turn: new contents, or a removal.
void fakeQueueSave(const std::string& name, const std::vector<std::uint8_t>& bytes);
void fakeQueueRemoval(const std::string& name);
// How followLevelFile says it watches; the folders and names it was given.
void fakeWatchMode(LevelWatch mode);
std::vector<std::string> fakeFollowed();
// The level file of that name fails to open for that reason (an errno value or
// levelFileNotRegular) instead of being missing.
void fakeFileError(const std::string& name, int error);
void fakeFailPrinter(bool fail);
// Called at every nextInput, when the viewer has painted all it will paint before the next key.
void fakeOnKeyWait(void (*check)());

// The saves of an edited level: a file's bytes now (empty when there is none), and the next saves
// failing with that errno value (0: they succeed); what the way out would write as unsaved edits
// (empty: nothing).
std::vector<std::uint8_t> fakeFileBytes(const std::string& folder, const std::string& name);
bool fakeFileExists(const std::string& folder, const std::string& name);
void fakeFailSaves(int error);
int fakeSaves();  // saves that wrote
std::vector<std::uint8_t> fakeUnsavedOnExit();

const std::vector<std::uint8_t>& fakePrinted();
int fakePrinterFinishes();
int fakeFlickerPolls();  // nextInput calls so far
int fakeCellWrites();
std::vector<std::string> fakeFilesOpened();
int fakeOpenLevelFiles();     // files open now
std::size_t fakeBytesRead();  // of the level file read last

// Every look one cell takes, write by write, from now on.
void fakeWatchCell(int row, int column);
const std::vector<ScreenCell>& fakeWatchedLooks();

// What the screen shows: one row as its character codes, cell by cell.
std::string fakeRowText(int row, int fromColumn = 1, int toColumn = 80);
// Row 24 across the status line's columns, where the viewer's notices and prompts stand.
std::string fakeInfoRowText();

// The terminal's size, which the overview fills (80 by 25 unless set); whether the overview is
// shown, and its characters as last put.
void fakeTerminalSize(int columns, int rows);
bool fakeOverviewShown();
OverviewCell fakeOverviewCell(int row, int column);
