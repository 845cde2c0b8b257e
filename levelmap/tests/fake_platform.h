// The in-memory console, printer and level files that the viewer's unit tests run on.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform.h"

// Thrown by the keyboard when a test's keys run out, so a loop that waits for more ends the test.
struct KeysRanOut {};

// A key script entry: a code readRawKey gives, or idle (keyWaiting says no once more), or a
// mouse event (readMouseEvent gives it, readRawKey passes over it).
constexpr int idle = -1;
int mouseEntry(MouseAction action, int row, int column);

void fakeReset();
void fakeKeys(const std::vector<int>& codes);
void fakeFile(const std::string& name, const std::vector<std::uint8_t>& bytes);
void fakeFailPrinter(bool fail);
// Called at every keyWaiting, when the viewer has painted all it will paint before the next key.
void fakeOnKeyWait(void (*check)());

const std::vector<std::uint8_t>& fakePrinted();
int fakePrinterFinishes();
int fakeFlickerPolls();  // keyWaiting calls so far
int fakeCellWrites();
std::vector<std::string> fakeFilesOpened();
int fakeOpenLevelFiles();     // files open now
std::size_t fakeBytesRead();  // of the level file read last

// Every look one cell takes, write by write, from now on.
void fakeWatchCell(int row, int column);
const std::vector<ScreenCell>& fakeWatchedLooks();

// What the screen shows: one row as its character codes, cell by cell.
std::string fakeRowText(int row, int fromColumn = 1, int toColumn = 80);
