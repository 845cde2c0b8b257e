// The terminal's colours and each cell's look: colour pairs for the PC's attributes, the PC's
// exact colours where the terminal has them, and the glyph a code shows as.
#include <curses.h>
#include <term.h>

#include <cstring>

#include "cp437.h"
#include "pc_colours.h"
#include "terminal.h"

Terminal terminal;
bool pcColoursWanted = false;

namespace {

bool directColours = false;  // colour numbers are red, green and blue

// The PC numbers its colours blue-green-red from bit 0, ANSI red-green-blue: swap bits 0 and 2.
int terminalColour(int pcColour) {
  return (pcColour & 1) << 2 | (pcColour & 2) | (pcColour & 4) >> 2 | (pcColour & 8);
}

// What the description sends to set a foreground colour; nullptr where it has no way.
const char* foregroundSequence(int colour) {
  const char* setForeground = tigetstr("setaf");
  if (setForeground == nullptr || setForeground == reinterpret_cast<const char*>(-1))
    return nullptr;
  return tiparm(setForeground, colour);
}

bool sentAsRgb(const char* sequence) {
  return std::strstr(sequence, "38:2:") != nullptr || std::strstr(sequence, "38;2;") != nullptr;
}

// Direct-colour descriptions may keep the lowest values for the indexed colours (black, 0, would
// be the theme's black): such a value moves by one step per channel to one sent as red, green
// and blue.
int directColour(Rgb rgb) {
  const int value = rgb.red << 16 | rgb.green << 8 | rgb.blue;
  const char* sent = foregroundSequence(value);
  if (sent == nullptr || sentAsRgb(sent)) return value;
  return value + 0x010101;
}

// A direct-colour description reads a colour number as red, green and blue, except the few it
// may keep for the theme's colours (xterm-direct keeps 0 to 7): a bright colour's number 8 to 15
// would come out nearly black, so such a colour is the PC's own instead.
void keepColoursDistinct() {
  for (int pc = 0; pc < 16; ++pc) {
    const char* sent = foregroundSequence(terminal.colourNumbers[pc]);
    if (sent != nullptr && sentAsRgb(sent))
      terminal.colourNumbers[pc] = directColour(vgaColours[pc]);
  }
}

// The PC's exact colours: by value on a direct-colour terminal, else the nearest entries of a
// 256-colour palette, which unlike the first 16 follow no theme.
bool choosePcColours() {
  if (tigetflag("RGB") > 0 && COLORS >= 0x1000000) {
    for (int pc = 0; pc < 16; ++pc) terminal.colourNumbers[pc] = directColour(vgaColours[pc]);
    return true;
  }
  if (COLORS < 256) return false;
  for (int pc = 0; pc < 16; ++pc) terminal.colourNumbers[pc] = nearestPaletteEntry(vgaColours[pc]);
  return true;
}

}  // namespace

void setUpColours() {
  terminal.colours = Colours::none;
  for (int pc = 0; pc < 16; ++pc) terminal.colourNumbers[pc] = terminalColour(pc);
  terminal.pcColoursMissing = pcColoursWanted;
  if (!has_colors() || start_color() == ERR) return;
  directColours = tigetflag("RGB") > 0 && COLORS >= 0x1000000;
  if (COLORS >= 16 && COLOR_PAIRS > 128) {
    terminal.colours = Colours::sixteen;
    if (pcColoursWanted)
      terminal.pcColoursMissing = !choosePcColours();
    else
      keepColoursDistinct();
    // Pair 0 stays the terminal's own default, so curses sends black explicitly where a cell has
    // it.
    use_default_colors();
    for (int attribute = 0; attribute < 128; ++attribute)
      init_extended_pair(
          1 + attribute, terminal.colourNumbers[foregroundOf(static_cast<std::uint8_t>(attribute))],
          terminal.colourNumbers[backgroundOf(static_cast<std::uint8_t>(attribute))]);
  } else if (COLORS >= 8 && COLOR_PAIRS >= 64) {
    terminal.colours = Colours::eight;
    // 64 pairs hold all 8x8 combinations only with pair 0 among them; curses takes pair 0 for
    // white on black, the look of most of the map, which holds where the terminal's default is so.
    for (int background = 0; background < 8; ++background)
      for (int foreground = 0; foreground < 8; ++foreground)
        if (background != 0 || foreground != 7)
          init_pair(static_cast<short>(background * 8 + 7 - foreground),
                    static_cast<short>(terminalColour(foreground)),
                    static_cast<short>(terminalColour(background)));
  }
}

void cellLook(std::uint8_t attribute, attr_t& attributes, short& pair) {
  const int foreground = foregroundOf(attribute);
  const int background = backgroundOf(attribute);
  attributes = blinks(attribute) ? A_BLINK : A_NORMAL;
  pair = 0;
  switch (terminal.colours) {
    case Colours::sixteen: pair = static_cast<short>(1 + (attribute & 0x7F)); break;
    case Colours::eight:
      pair = static_cast<short>(background * 8 + 7 - (foreground & 7));
      if (foreground & 8) attributes |= A_BOLD;
      break;
    case Colours::none:
      if (foreground & 8) attributes |= A_BOLD;
      if (background != 0) attributes |= A_REVERSE;
      break;
  }
}

wchar_t cellCharacter(std::uint8_t code) {
  return terminal.utf8 ? static_cast<wchar_t>(cp437Glyph(code)) : cp437AsciiGlyph(code);
}

// The overview's colours: the exact ones on a direct-colour terminal, else the nearest of the
// 256-colour palette's fixed entries, else the nearest of the PC's colours the terminal shows.
// Its pairs are curses' own to allocate, past the 128 of the PC's attributes.
void overviewLook(std::uint32_t foreground, std::uint32_t background, attr_t& attributes,
                  int& pair) {
  if (terminal.colours != Colours::sixteen) {
    const int pcForeground = nearestPcColour(rgbOf(foreground), 8);
    const int pcBackground = nearestPcColour(rgbOf(background), 8);
    short shortPair;
    cellLook(static_cast<std::uint8_t>(pcBackground << 4 | pcForeground), attributes, shortPair);
    pair = shortPair;
    return;
  }
  attributes = A_NORMAL;
  int numbers[2];
  const std::uint32_t colours[2] = {foreground, background};
  for (int i = 0; i < 2; ++i) {
    const Rgb rgb = rgbOf(colours[i]);
    if (directColours)
      numbers[i] = directColour(rgb);
    else if (COLORS >= 256)
      numbers[i] = nearestPaletteEntry(rgb);
    else
      numbers[i] = terminal.colourNumbers[nearestPcColour(rgb, 16)];
  }
  pair = alloc_pair(numbers[0], numbers[1]);
  if (pair < 0) pair = 0;
}
