// What curses reads from the terminal, turned into the PC key codes the viewer reads.
#pragma once

#include <cstdint>
#include <cwchar>

#include "platform.h"

// One read that does not wait, as wget_wch does it: OK, KEY_CODE_YES or ERR, the key in *key.
using CursesRead = int (*)(wint_t* key);
using SizeChanged = void (*)();

// Curses gathers mouse reports that come together into one run of at most this many.
constexpr int mouseRun = 8;

// One key press: the key's one or two codes, behind an Esc that did not make it an Alt key; or
// the mouse events of one run of reports, oldest first.
struct KeyPress {
  std::uint8_t codes[3];
  int count;  // 0 for a key the PC keyboard lacks, or a resize
  MouseEvent mice[mouseRun];
  int mouseCount;
};

constexpr int keyCapacity = 64;
constexpr int mouseCapacity = 2 * mouseRun;

// Codes decoded but not read yet, and the mouse events among them: each event stands after the
// codes counted in its keysAhead.
struct KeyRing {
  std::uint8_t codes[keyCapacity];
  int first;
  int count;
  MouseEvent mice[mouseCapacity];
  int keysAhead[mouseCapacity];
  int firstMouse;
  int mouseCount;
};

// Asks curses for the mouse: presses and releases of the buttons (a release curses was not asked
// for makes it read on, blocking, for the rest of a gesture) and the wheel, each report as it
// comes, with no click interval. Under a description that has the SGR form of the reports, the
// older X10 form is read too. False where the description has no mouse (no kmous).
bool startMouseReports();

// The CursesRead of the terminal: wget_wch on the screen, but ERR only when curses has nothing.
int readCursesKey(wint_t* key);

// Reads one key press; false when curses has nothing to give. A resize calls sizeChanged. Of
// the mouse only presses of the first button and wheel steps are kept.
bool readKeyPress(CursesRead read, SizeChanged sizeChanged, KeyPress& press);

// Takes whatever curses can give without waiting, as long as the ring has room for a key press;
// where the mouse events outrun the reader, the oldest are dropped.
void takeKeyInput(KeyRing& ring, CursesRead read, SizeChanged sizeChanged);

// The oldest code in the ring, which must hold one; the mouse events before it are dropped.
std::uint8_t popKeyCode(KeyRing& ring);
// The oldest mouse event, when no code came before it.
bool popMouseEvent(KeyRing& ring, MouseEvent& event);
// Drops the mouse events that no code came before.
void dropLeadingMouseEvents(KeyRing& ring);
