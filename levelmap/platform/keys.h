// What the PC keyboard gives for a key the terminal reports: the codes readRawKey hands out.
#pragma once

#include <cstdint>

// An ordinary key gives one code; an extended key gives 0 and then its scan code.
struct PcKey {
  std::uint8_t codes[2];
  int count;  // 0 when the PC keyboard has no such key
};

// A function key or an Alt combination, by the name ncurses' keyname() gives it ("KEY_UP",
// "KEY_F(13)", "kLFT5"); Alt with a character is "M-" and the character's keyname ("M-x",
// "M-^M"), Alt with a function key "M-" and the key's name ("M-KEY_LEFT").
PcKey pcKeyForName(const char* name);

// A typed character: ASCII as itself, others by code page 437, dropped where it has none. NUL
// (Ctrl+@) is the extended key the PC gives for Ctrl+2, 0 and then 3.
PcKey pcKeyForCharacter(char32_t typed);
