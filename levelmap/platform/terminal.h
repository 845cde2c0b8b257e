// The terminal's internals, shared by the files that drive it: terminal_looks.cpp (colour pairs
// and each cell's look), terminal_present.cpp (the screen diff, the frames and the size notice),
// terminal_overview.cpp
bool overviewShowing();
void presentOverview();

// terminal_final.cpp (the last picture, through terminfo), terminal_exits.cpp (the ways out and the
// signals), terminal_keys.cpp (waiting for keys) and terminal_start.cpp (the start-up checks).
// The rest of the program sees only platform.h.
#pragma once

#include <curses.h>

#include <cstdint>

#include "clock.h"
#include "key_input.h"
#include "platform.h"

enum class Colours { none, eight, sixteen };

// In cells; term.h takes the names rows and columns would have.
struct CellSize {
  int height;
  int width;
};

// The most the viewer ever draws: 128 columns by 46 rows, for the overview of the whole map. Curses
// is told a terminal no larger, so what it keeps and compares does not grow with the terminal; the
// screen stands at the top left, and what lies beyond stays blank.
constexpr CellSize cursesSizeBound = {46, 128};
static_assert(cursesSizeBound.height >= screenRows && cursesSizeBound.width >= screenColumns);

struct Terminal {
  bool started;
  bool utf8;  // the locale can show the code page's glyphs
  Colours colours;
  int colourNumbers[16];  // the terminal's colour for each PC colour
  bool pcColoursMissing;  // the PC's colours were asked for, but the terminal cannot show them
  CellSize size;          // the terminal's own size; curses knows at most cursesSizeBound of it
  bool tooSmall;          // the size notice stands in place of the screen
  bool redrawAll;         // the next presentation hands every cell to ncurses
  ScreenCell shown[screenRows][screenColumns];  // the cells as last handed to ncurses
  KeyRing keys;                                 // PC codes decoded but not read yet
  std::int64_t nextFrame;                       // monotonic time at which the next frame is due
  int framePhase;         // the next frame is presented after this many cell writes
  int writesBeforeFrame;  // cell writes left before the due frame; -1 when none is due
  bool presentAtWait;     // a key was read: show what it did as soon as the viewer waits
  bool mouseOn;           // the terminal sends mouse reports
  bool mouseMissing;      // the mouse was asked for, but the terminal's description has none
};

extern Terminal terminal;
extern bool pcColoursWanted;
extern bool mouseWanted;

// terminal_looks.cpp
void setUpColours();
void cellLook(std::uint8_t attribute, attr_t& attributes, short& pair);
wchar_t cellCharacter(std::uint8_t code);
void overviewLook(std::uint32_t foreground, std::uint32_t background, attr_t& attributes,
                  int& pair);

// terminal_present.cpp
constexpr std::int64_t frameNanoseconds = 125'000'000;  // 8 frames a second
void present();
void showSizeNotice();
// Measures the terminal and tells curses its size, bounded; curses measures nothing itself.
void fitCursesToTerminal();
// Sets the rows the terminal scrolls to the top ones, as many as given.
void setScrollRegion(int rows);
void sizeChanged();
void startFrame(std::int64_t now);

// terminal_overview.cpp
bool overviewShowing();
void presentOverview();

// terminal_final.cpp
void paintNormalScreen();

// terminal_exits.cpp
void restoreTerminal(bool keepScreen);
void restoreAtExit();
void installSignalHandlers();
// Once curses has started: the terminal's whole height back to the shell on Ctrl+Z as well.
void wrapCursesStop();
// Ends the program as the stop signal that came (or the terminal's hang-up) would.
void endOnStopSignal();
void endAsHangUp();
// After the viewer was stopped and continued: its modes and the whole screen again.
void takeTerminalBack();
