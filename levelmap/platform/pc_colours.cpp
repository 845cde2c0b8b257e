// The VGA colours and the standard 256-colour palette: the 6x6x6 cube and the grey ramp.
#include "pc_colours.h"

// Indexed by the PC colour number, so an attribute's four foreground bits pick an entry directly.
const Rgb vgaColours[16] = {
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
};

namespace {

constexpr int cubeLevels[6] = {0, 95, 135, 175, 215, 255};

Rgb paletteEntry(int entry) {
  // Entries 232 to 255 are a grey ramp in steps of 10: 232 gives 8, 255 gives 238.
  if (entry >= 232) {
    const auto grey = static_cast<std::uint8_t>(8 + 10 * (entry - 232));
    return {grey, grey, grey};
  }
  // Entries 16 to 231 encode 36·red + 6·green + blue levels; entry 196 gives cube 180, so levels
  // 5, 0, 0, which is (255, 0, 0).
  const int cube = entry - 16;
  return {static_cast<std::uint8_t>(cubeLevels[cube / 36]),
          static_cast<std::uint8_t>(cubeLevels[cube / 6 % 6]),
          static_cast<std::uint8_t>(cubeLevels[cube % 6])};
}

// Squared distance is enough for comparing and stays within int: at most 3·255² = 195075.
int distance(Rgb a, Rgb b) {
  const int red = a.red - b.red;
  const int green = a.green - b.green;
  const int blue = a.blue - b.blue;
  return red * red + green * green + blue * blue;
}

}  // namespace

int nearestPaletteEntry(Rgb colour) {
  // Only a strictly nearer entry replaces best, so ties keep the lowest entry.
  int best = 16;
  for (int entry = 17; entry < 256; ++entry)
    if (distance(paletteEntry(entry), colour) < distance(paletteEntry(best), colour)) best = entry;
  return best;
}

Rgb cellSeenFromAfar(std::uint8_t attribute, int lit) {
  const Rgb front = vgaColours[attribute & 0x0F];
  const Rgb back = vgaColours[attribute >> 4 & 0x07];
  // Adding half the divisor rounds to nearest: lit 72 of 144, white on black, gives (18360 + 72) /
  // 144 = 128.
  const auto mix = [lit](int a, int b) {
    return static_cast<std::uint8_t>((a * lit + b * (cellPixelCount - lit) + cellPixelCount / 2) /
                                     cellPixelCount);
  };
  return {mix(front.red, back.red), mix(front.green, back.green), mix(front.blue, back.blue)};
}

int nearestPcColour(Rgb colour, int count) {
  int best = 0;
  // Ties keep the lower PC number.
  for (int pc = 1; pc < count; ++pc)
    if (distance(vgaColours[pc], colour) < distance(vgaColours[best], colour)) best = pc;
  return best;
}
