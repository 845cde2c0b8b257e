// The PC's 16 text colours as a VGA card shows them, and their places in a 256-colour palette.
#pragma once

#include <cstdint>

struct Rgb {
  std::uint8_t red, green, blue;
};

// In the PC's numbering: 0 black, 1 blue, 2 green, ... 15 bright white.
extern const Rgb vgaColours[16];

// The entry of the 256-colour palette nearest to a colour, among entries 16 to 255, which themes
// leave alone.
int nearestPaletteEntry(Rgb colour);
