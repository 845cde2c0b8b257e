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

// A text cell's pixels: 9 columns (the VGA's ninth) by 16 rows.
constexpr int cellPixelCount = 9 * 16;

// A text cell seen from afar: its foreground and background colours mixed as much of each as its
// glyph lights (lit of cellPixelCount pixels), as the gallery's thumbnails show a cell.
Rgb cellSeenFromAfar(std::uint8_t attribute, int lit);

// The nearest of the PC's first count colours (8: the dark ones, 16: all).
int nearestPcColour(Rgb colour, int count);

// A colour as one number, 0xRRGGBB, and back.
constexpr std::uint32_t rgbValue(Rgb colour) {
  return static_cast<std::uint32_t>(colour.red << 16 | colour.green << 8 | colour.blue);
}
constexpr Rgb rgbOf(std::uint32_t value) {
  return {static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 8),
          static_cast<std::uint8_t>(value)};
}
