// What curses reads from the terminal, turned into the PC key codes the viewer reads.
#pragma once

#include <cstdint>
#include <cwchar>

// One read that does not wait, as wget_wch does it: OK, KEY_CODE_YES or ERR, the key in *key.
using CursesRead = int (*)(wint_t* key);
using SizeChanged = void (*)();

// One key press: the key's one or two codes, behind an Esc that did not make it an Alt key.
struct KeyPress {
  std::uint8_t codes[3];
  int count;  // 0 for a key the PC keyboard lacks, or a resize
};

constexpr int keyCapacity = 64;

// Codes decoded but not read yet.
struct KeyRing {
  std::uint8_t codes[keyCapacity];
  int first;
  int count;
};

// The CursesRead of the terminal: wget_wch on the screen, but ERR only when curses has nothing.
int readCursesKey(wint_t* key);

// Reads one key press; false when curses has nothing to give. A resize calls sizeChanged.
bool readKeyPress(CursesRead read, SizeChanged sizeChanged, KeyPress& press);

// Takes whatever curses can give without waiting, as long as the ring has room for a key press.
void takeKeyInput(KeyRing& ring, CursesRead read, SizeChanged sizeChanged);

// The oldest code in the ring, which must hold one.
std::uint8_t popKeyCode(KeyRing& ring);
