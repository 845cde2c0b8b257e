// The final picture: once curses has handed the terminal back, the viewer's last screen is drawn
// on the normal screen through terminfo, where the shell goes on below it.
#include <curses.h>
#include <term.h>

#include <climits>
#include <cstdio>
#include <cwchar>

#include "screen_memory.h"
#include "terminal.h"

namespace {

// Terminfo by hand for the one moment curses is no longer in charge: the final picture.
void putCapability(const char* capability) {
  if (capability != nullptr && capability != reinterpret_cast<const char*>(-1)) putp(capability);
}

const char* capabilityString(const char* name) {
  const char* value = tigetstr(name);
  return value == reinterpret_cast<const char*>(-1) ? nullptr : value;
}

void putAttribute(std::uint8_t attribute) {
  putCapability(capabilityString("sgr0"));
  const char* foreground = capabilityString("setaf");
  const char* background = capabilityString("setab");
  const int pcForeground = foregroundOf(attribute);
  const bool bright = pcForeground >= 8;
  if (terminal.colours != Colours::none && foreground != nullptr && background != nullptr) {
    const int shown = terminal.colours == Colours::sixteen ? pcForeground : pcForeground & 7;
    putCapability(tiparm(foreground, terminal.colourNumbers[shown]));
    putCapability(tiparm(background, terminal.colourNumbers[backgroundOf(attribute)]));
  }
  if (terminal.colours != Colours::sixteen && bright) putCapability(capabilityString("bold"));
  if (blinks(attribute)) putCapability(capabilityString("blink"));
}

}  // namespace

// Curses runs on the alternate screen, which endwin throws away; the viewer's last screen (the blue
// one after Esc) belongs on the normal screen, where the shell goes on below the prompt.
void paintNormalScreen() {
  const char* moveTo = capabilityString("cup");
  if (moveTo == nullptr) return;
  // Without the newline glitch, drawing the last cell of the last row would scroll the screen.
  const bool skipLastCell = tigetflag("am") > 0 && tigetflag("xenl") <= 0 &&
                            terminal.size.height == screenRows &&
                            terminal.size.width == screenColumns;
  // Whatever the shell had there would stand beside the screen in a larger terminal.
  putCapability(capabilityString("sgr0"));
  putCapability(capabilityString("clear"));
  std::mbstate_t state{};
  for (int r = 0; r < screenRows; ++r) {
    putCapability(tiparm(moveTo, r, 0));
    int current = -1;
    for (int c = 0; c < screenColumns; ++c) {
      if (skipLastCell && r == screenRows - 1 && c == screenColumns - 1) break;
      const ScreenCell cell = screenMemory.cells[r][c];
      if (cellAttribute(cell) != current) {
        current = cellAttribute(cell);
        putAttribute(cellAttribute(cell));
      }
      char bytes[MB_LEN_MAX];
      const std::size_t length = std::wcrtomb(bytes, cellCharacter(cellCode(cell)), &state);
      if (length != static_cast<std::size_t>(-1)) std::fwrite(bytes, 1, length, stdout);
    }
  }
  putCapability(capabilityString("sgr0"));
  putCapability(tiparm(moveTo, screenMemory.cursorRow - 1, screenMemory.cursorColumn - 1));
  std::fflush(stdout);
}
