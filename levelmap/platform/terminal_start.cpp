// The terminal's start: the checks made before curses touches it (a terminal on both ends, a type
// that can place the cursor), then curses in the modes the viewer runs in.
#include <curses.h>
#include <langinfo.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "terminal.h"

namespace {

constexpr int escapeDelayMilliseconds = 25;

void refuseTerminalType() {
  const char* type = std::getenv("TERM");
  std::fprintf(stderr, "levelmap: cannot drive a terminal of type \"%s\"\n", type ? type : "");
}

// Looked up before curses starts, since newterm already changes the terminal's modes.
bool canAddressCursor() {
  int error = 0;
  if (setupterm(nullptr, STDOUT_FILENO, &error) != OK) return false;
  const char* moveTo = tigetstr("cup");
  const bool usable = moveTo != nullptr && moveTo != reinterpret_cast<const char*>(-1) &&
                      tigetflag("hc") <= 0 && tigetflag("gn") <= 0;
  del_curterm(cur_term);
  return usable;
}

// On the PC Ctrl+S and Ctrl+Q are keys like any other; with the terminal's XON/XOFF on, Ctrl+S
// would freeze the screen. Curses takes the modes as the program's own, and endwin gives the shell
// its own back, flow control included.
void stopFlowControl() {
  termios modes;
  if (tcgetattr(STDIN_FILENO, &modes) != 0) return;
  modes.c_iflag &= ~static_cast<tcflag_t>(IXON);
  if (tcsetattr(STDIN_FILENO, TCSANOW, &modes) == 0) def_prog_mode();
}

}  // namespace

bool consoleStart() {
  if (terminal.started) return true;
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    std::fputs("levelmap: standard input and standard output must both be a terminal\n", stderr);
    return false;
  }
  if (!canAddressCursor()) {
    refuseTerminalType();
    return false;
  }
  installSignalHandlers();
  // Curses takes its size from the description alone, then from fitCursesToTerminal: measured by
  // itself, a huge terminal would have it keep and compare screens of that size.
  use_env(FALSE);
  use_tioctl(FALSE);
  SCREEN* screen = newterm(nullptr, stdout, stdin);
  if (screen == nullptr) {
    refuseTerminalType();
    return false;
  }
  set_term(screen);
  wrapCursesStop();
  terminal = {};
  terminal.started = true;
  terminal.size = {LINES, COLS};
  std::atexit(restoreAtExit);
  cbreak();  // not raw: Ctrl+C and Ctrl+Z keep their meaning
  noecho();
  nonl();  // Enter gives 13, as on the PC
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  nodelay(stdscr, TRUE);  // waiting is done in poll, where signals and frames are seen
  idlok(stdscr, TRUE);    // lets curses scroll the window's rows instead of redrawing them
  set_escdelay(escapeDelayMilliseconds);
  curs_set(1);
  if (mouseWanted) {
    terminal.mouseOn = startMouseReports();
    terminal.mouseMissing = !terminal.mouseOn;
  }
  stopFlowControl();
  terminal.utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  setUpColours();
  terminal.redrawAll = true;
  terminal.presentAtWait = true;
  terminal.writesBeforeFrame = -1;
  terminal.nextFrame = monotonicNanoseconds() + frameNanoseconds;
  doupdate();  // curses sends its start, the region of the description's rows in it, before ours
  fitCursesToTerminal();
  if (terminal.tooSmall) showSizeNotice();
  return true;
}

void consoleUsePcColours(bool pcColours) {
  pcColoursWanted = pcColours;
}

bool mouseWanted = false;

void consoleUseMouse(bool mouse) {
  mouseWanted = mouse;
}
