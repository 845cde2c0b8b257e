// What curses reads from the terminal, turned into the PC key codes and the mouse events the
// viewer reads.
#pragma once

#include <cstdint>
#include <cwchar>

#include "mouse_reports.h"
#include "platform.h"

// One read that does not wait: OK with a byte in *key, KEY_CODE_YES with a key that curses found
// in the terminal's description, or ERR when there is nothing.
using CursesRead = int (*)(wint_t* key);
using SizeChanged = void (*)();

constexpr int keyCapacity = 64;
// One read gives at most three tokens (an Esc and a bracket held for a report that did not come,
// and the byte), each at most an Esc held before it and a two-code key: the ring takes no read
// with less room than this left.
constexpr int codesPerRead = 3 * 3;
// The terminal's input buffer holds 4096 bytes, 682 of the shortest reports: a burst the viewer
// takes at once is kept whole, in order.
constexpr int mouseCapacity = 1024;

// Codes decoded but not read yet, and the mouse events among them: each event stands after the
// codes counted in its keysAhead. Then what one take leaves to the next: a mouse report under way
// and since when it waits for its rest, the first bytes of a character, and an Esc that the next
// key may make an Alt key.
struct KeyRing {
  std::uint8_t codes[keyCapacity];
  int first;
  int count;
  MouseEvent mice[mouseCapacity];
  int keysAhead[mouseCapacity];
  int firstMouse;
  int mouseCount;
  MouseReportDecoder report;
  std::int64_t reportWaitsSince;  // monotonic nanoseconds; 0 while its bytes come
  std::mbstate_t character;
  bool escapeHeld;
};

// Has curses switch the terminal's mouse reports on (presses, releases and the wheel, in the SGR
// form where the description has it; a terminal without it answers in the X10 form) and off on
// every way out and around a stop, while their bytes come to takeKeyInput as they are, both forms
// decoded there. Again after a stop, to switch them back on. False where the description has no
// mouse (no kmous).
bool startMouseReports();

// The CursesRead of the terminal: wgetch on the screen, bytes as the terminal sent them.
int readCursesKey(wint_t* key);

// Takes whatever curses can give without waiting, as long as the ring has room for the keys of a
// read; where the mouse events outrun the reader, the oldest are dropped. A resize calls
// sizeChanged. Of the mouse, only the presses of the first and the third button and the wheel's
// steps are kept; a report cut short by a byte no report holds, by a key or by a pause longer than
// curses' escape delay is dropped, and what cut it short is read as ever.
void takeKeyInput(KeyRing& ring, CursesRead read, SizeChanged sizeChanged);

// The oldest code in the ring, which must hold one; the mouse events before it are dropped.
std::uint8_t popKeyCode(KeyRing& ring);
// The oldest mouse event, when no code came before it.
bool popMouseEvent(KeyRing& ring, MouseEvent& event);
// Drops the mouse events that no code came before.
void dropLeadingMouseEvents(KeyRing& ring);
