// The console's state and the steps its files share: console.cpp (the terminal and the line's
// echo), signals.cpp (what a signal does to it) and process.cpp (the streams, the pause, the end).
#pragma once

#include <iconv.h>
#include <termios.h>

#include <csignal>
#include <cstddef>

#include "echo_geometry.h"
#include "line_editor.h"

enum class Modes : int { original, quiet, raw };

struct Console {
  int inFd, outFd;
  bool haveModes;        // the input is a terminal whose modes we change
  bool script;           // plain lines on standard output (platform::scriptOpen)
  termios original;      // restored on every way out and before a stop
  termios quiet;         // the original without echo: keys typed meanwhile stay pending
  termios raw;           // for the line input: bytes one by one, Ctrl-C as a byte
  const char* clearSeq;  // terminfo strings, or null
  const char* cursorSeq;
  const char* clearToEndSeq;
  iconv_t fromCp437;  // to the terminal's encoding
  EchoGeometry geometry;
  char rowText[1024];  // what our output put on the cursor's row so far
  int rowTextSize;
  char lineHead[sizeof rowText];  // the row's text before the line input, to redraw that row
  int lineHeadSize;
  char written[1024];  // the code page 437 text since the last clear or line end, to write anew
  int writtenSize;
  LineEditor editor;
  char out[4096];  // output gathered and written at once
  int outSize;
  // Shared with the signal handlers. redrawRequested: the screen changed under the line (a
  // resize, a stop).
  volatile std::sig_atomic_t activeModes;  // a Modes, taken back after a stop
  volatile std::sig_atomic_t breakRequested;
  volatile std::sig_atomic_t redrawRequested;
};

extern Console console;

// console.cpp
void writeAll(int fd, const char* bytes, std::size_t size);  // as far as the descriptor takes it
// The original modes, where the program stops or ends by a signal; the modes a continued program
// takes back stay as they were. Safe in a signal handler.
void restoreTerminal();
const termios& modesOf(Modes modes);
// The modes from now on; Modes::original on the way out, so that no continuation undoes it.
void setModes(Modes modes);
void flushOut();
void actOnBreak();  // a pending user break ends the program

// signals.cpp
void installSignalHandlers();
// The signals that the line input waits for, blocked outside that wait so none is missed.
void blockWakeSignals(sigset_t& previous);
