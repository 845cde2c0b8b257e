// The console on a Linux terminal through ncursesw: screen memory shown the way a CRT refreshes
// it, keys given as a PC keyboard gives them, and the terminal handed back usable on every way out.
#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <cwchar>

#include "cp437.h"
#include "key_input.h"
#include "pc_colours.h"
#include "platform.h"
#include "screen_memory.h"

namespace {

constexpr std::int64_t frameNanoseconds = 125'000'000;  // 8 frames a second
constexpr int escapeDelayMilliseconds = 25;
constexpr int stopSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr int crashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

enum class Colours { none, eight, sixteen };

struct Terminal {
  bool started;
  bool utf8;  // the locale can show the code page's glyphs
  Colours colours;
  int colourNumbers[16];  // the terminal's colour for each PC colour
  bool pcColoursMissing;  // the PC's colours were asked for, but the terminal cannot show them
  bool tooSmall;          // the size notice stands in place of the screen
  bool redrawAll;         // the next presentation hands every cell to ncurses
  ScreenCell shown[screenRows][screenColumns];  // the cells as last handed to ncurses
  KeyRing keys;                                 // PC codes decoded but not read yet
  std::int64_t nextFrame;                       // monotonic time at which the next frame is due
  int framePhase;         // the next frame is presented after this many cell writes
  int writesBeforeFrame;  // cell writes left before the due frame; -1 when none is due
  bool presentAtWait;     // a key was read: show what it did as soon as the viewer waits
};

Terminal terminal;
bool pcColoursWanted = false;

volatile std::sig_atomic_t stopSignal = 0;
struct sigaction previousCrashAction[sizeof crashSignals / sizeof crashSignals[0]];

std::int64_t monotonicNow() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// The PC numbers its colours blue-green-red from bit 0, ANSI red-green-blue: swap bits 0 and 2.
int terminalColour(int pcColour) {
  return (pcColour & 1) << 2 | (pcColour & 2) | (pcColour & 4) >> 2 | (pcColour & 8);
}

// Direct-colour descriptions may keep the lowest values for the indexed colours (black, 0, would
// be the theme's black): such a value moves by one step per channel to one sent as red, green
// and blue.
int directColour(Rgb rgb) {
  const int value = rgb.red << 16 | rgb.green << 8 | rgb.blue;
  const char* setForeground = tigetstr("setaf");
  if (setForeground == nullptr || setForeground == reinterpret_cast<const char*>(-1)) return value;
  const char* sent = tiparm(setForeground, value);
  if (sent == nullptr || std::strstr(sent, "38:2:") != nullptr ||
      std::strstr(sent, "38;2;") != nullptr)
    return value;
  return value + 0x010101;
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

void setUpColours() {
  terminal.colours = Colours::none;
  for (int pc = 0; pc < 16; ++pc) terminal.colourNumbers[pc] = terminalColour(pc);
  terminal.pcColoursMissing = pcColoursWanted;
  if (!has_colors() || start_color() == ERR) return;
  if (COLORS >= 16 && COLOR_PAIRS > 128) {
    terminal.colours = Colours::sixteen;
    if (pcColoursWanted) terminal.pcColoursMissing = !choosePcColours();
    // Pair 0 stays the terminal's own default, so curses sends black explicitly where a cell has
    // it.
    use_default_colors();
    for (int attribute = 0; attribute < 128; ++attribute)
      init_extended_pair(1 + attribute, terminal.colourNumbers[attribute & 15],
                         terminal.colourNumbers[attribute >> 4 & 7]);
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
  const int foreground = attribute & 15;
  const int background = attribute >> 4 & 7;
  attributes = attribute & 0x80 ? A_BLINK : A_NORMAL;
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

bool isBlank(ScreenCell cell) {
  const int code = cell & 0xFF;
  return code == 0x00 || code == 0x20 || code == 0xFF;
}

void drawCell(int row, int column, ScreenCell cell, std::uint8_t attribute) {
  attr_t attributes;
  short pair;
  cellLook(attribute, attributes, pair);
  const wchar_t text[2] = {cellCharacter(static_cast<std::uint8_t>(cell & 0xFF)), L'\0'};
  cchar_t character;
  setcchar(&character, text, attributes, pair, nullptr);
  // At the terminal's bottom-right corner this reports an error after drawing; nothing to do.
  mvwadd_wch(stdscr, row, column, &character);
}

// Hands ncurses the cells that changed since the last presentation; ncurses sends the difference.
// A blank shows only its background, so it is drawn in the colours of what stands left of it on
// the same background: text with blanks between then needs no colour change at every blank. That
// depends on the row's own cells alone, so a row moved by a scroll is drawn as before and ncurses
// can scroll it; a blank is drawn again when a cell left of it in its run changed.
void present() {
  terminal.writesBeforeFrame = -1;
  if (terminal.tooSmall) return;
  for (int r = 0; r < screenRows; ++r) {
    bool leftChanged = false;
    std::uint8_t leftAttribute = 0;
    for (int c = 0; c < screenColumns; ++c) {
      const ScreenCell cell = screenMemory.cells[r][c];
      const bool blank = isBlank(cell);
      std::uint8_t attribute = static_cast<std::uint8_t>(cell >> 8);
      if (blank && c > 0 && (leftAttribute & 0x70) == (attribute & 0x70)) attribute = leftAttribute;
      const bool changed = terminal.redrawAll || cell != terminal.shown[r][c];
      if (changed || (leftChanged && blank)) drawCell(r, c, cell, attribute);
      terminal.shown[r][c] = cell;
      leftChanged = changed || (leftChanged && blank);
      leftAttribute = attribute;
    }
  }
  terminal.redrawAll = false;
  wmove(stdscr, screenMemory.cursorRow - 1, screenMemory.cursorColumn - 1);
  wrefresh(stdscr);
}

void showSizeNotice() {
  char notice[200];
  std::snprintf(notice, sizeof notice,
                "The level viewer needs a terminal of %d by %d; this one is %d by %d. "
                "Make it larger to go on, or press Esc to quit.",
                screenColumns, screenRows, COLS, LINES);
  werase(stdscr);
  int row = 0;
  int column = 0;
  for (char* word = std::strtok(notice, " "); word != nullptr; word = std::strtok(nullptr, " ")) {
    const int length = static_cast<int>(std::strlen(word));
    if (column > 0 && column + 1 + length > COLS) {
      ++row;
      column = 0;
    } else if (column > 0) {
      ++column;
    }
    mvwaddnstr(stdscr, row, column, word, COLS - column);
    column += length;
  }
  wrefresh(stdscr);
}

void sizeChanged() {
  clearok(curscr, TRUE);
  terminal.tooSmall = LINES < screenRows || COLS < screenColumns;
  if (terminal.tooSmall) {
    showSizeNotice();
    return;
  }
  werase(stdscr);
  terminal.redrawAll = true;
  present();
}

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
  const int pcForeground = terminal.colours == Colours::sixteen ? attribute & 15 : attribute & 7;
  if (terminal.colours != Colours::none && foreground != nullptr && background != nullptr) {
    putCapability(tiparm(foreground, terminal.colourNumbers[pcForeground]));
    putCapability(tiparm(background, terminal.colourNumbers[attribute >> 4 & 7]));
  }
  if (terminal.colours != Colours::sixteen && attribute & 8)
    putCapability(capabilityString("bold"));
  if (attribute & 0x80) putCapability(capabilityString("blink"));
}

// Curses runs on the alternate screen, which endwin throws away; the viewer's last screen (the blue
// one after Esc) belongs on the normal screen, where the shell goes on below the prompt.
void paintNormalScreen() {
  const char* moveTo = capabilityString("cup");
  if (moveTo == nullptr) return;
  // Without the newline glitch, drawing the last cell of the last row would scroll the screen.
  const bool skipLastCell =
      tigetflag("am") > 0 && tigetflag("xenl") <= 0 && LINES == screenRows && COLS == screenColumns;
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
      if (cell >> 8 != current) {
        current = cell >> 8;
        putAttribute(static_cast<std::uint8_t>(current));
      }
      char bytes[MB_LEN_MAX];
      const std::size_t length =
          std::wcrtomb(bytes, cellCharacter(static_cast<std::uint8_t>(cell)), &state);
      if (length != static_cast<std::size_t>(-1)) std::fwrite(bytes, 1, length, stdout);
    }
  }
  putCapability(capabilityString("sgr0"));
  putCapability(tiparm(moveTo, screenMemory.cursorRow - 1, screenMemory.cursorColumn - 1));
  std::fflush(stdout);
}

void restoreTerminal(bool keepScreen) {
  if (!terminal.started) return;
  terminal.started = false;
  endwin();
  if (keepScreen && !terminal.tooSmall) paintNormalScreen();
  std::fflush(stdout);
}

void restoreAtExit() {
  restoreTerminal(false);
}

// Only a flag: the work is done where the viewer waits, outside the handler.
void noteStopSignal(int signal) {
  stopSignal = signal;
}

// Curses' cleanup is not async-signal-safe, but after a crash the process is lost anyway and a
// terminal left without echo is the worse outcome. The previous action then takes the signal:
// a fault recurs on return, a sent signal is raised again.
void crashHandler(int signal, siginfo_t* info, void*) {
  restoreTerminal(false);
  for (std::size_t i = 0; i < sizeof crashSignals / sizeof crashSignals[0]; ++i)
    if (crashSignals[i] == signal) sigaction(signal, &previousCrashAction[i], nullptr);
  if (info == nullptr || info->si_code <= 0) raise(signal);
}

// Installed before curses starts, so that curses keeps its own handlers off these signals.
void installSignalHandlers() {
  struct sigaction action = {};
  sigemptyset(&action.sa_mask);
  action.sa_handler = noteStopSignal;  // no SA_RESTART: a signal must end the wait in poll
  for (int signal : stopSignals) {
    struct sigaction previous;
    sigaction(signal, nullptr, &previous);
    if (previous.sa_handler != SIG_IGN) sigaction(signal, &action, nullptr);
  }
  struct sigaction crash = {};
  sigemptyset(&crash.sa_mask);
  crash.sa_sigaction = crashHandler;
  crash.sa_flags = SA_SIGINFO;
  for (std::size_t i = 0; i < sizeof crashSignals / sizeof crashSignals[0]; ++i)
    sigaction(crashSignals[i], &crash, &previousCrashAction[i]);
}

void endOnStopSignal() {
  const int signal = stopSignal;
  if (signal == 0) return;
  restoreTerminal(false);
  std::signal(signal, SIG_DFL);
  raise(signal);
  _exit(128 + signal);
}

void takeTerminalInput() {
  takeKeyInput(terminal.keys, readCursesKey, sizeChanged);
}

// Sleeps until input arrives, a signal comes or the deadline passes (-1: no deadline).
void waitForInput(std::int64_t deadline) {
  int milliseconds = -1;
  if (deadline >= 0) {
    const std::int64_t left = deadline - monotonicNow();
    milliseconds = left <= 0 ? 0 : static_cast<int>((left + 999'999) / 1'000'000);
  }
  pollfd input = {STDIN_FILENO, POLLIN, 0};
  const int ready = poll(&input, 1, milliseconds);
  endOnStopSignal();
  // A terminal that has gone away reports a hang-up for ever, often as readable too, while every
  // read gives nothing; no SIGHUP need come (it may be ignored, or the terminal not be the
  // controlling one): end as on SIGHUP.
  if (ready > 0 && (input.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
    stopSignal = SIGHUP;
    endOnStopSignal();
  }
  takeTerminalInput();
}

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

void startFrame(std::int64_t now) {
  terminal.nextFrame += frameNanoseconds;
  if (terminal.nextFrame <= now) terminal.nextFrame = now + frameNanoseconds;
  const int phase = terminal.framePhase;
  terminal.framePhase = (phase + 1) % flickerCycleWrites;
  if (phase == 0)
    present();
  else
    terminal.writesBeforeFrame = phase;
}

}  // namespace

void openStandardDescriptors() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // The lowest free descriptor is this one, the ones below being open already.
    const int opened = open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    if (opened != fd && opened >= 0) close(opened);
  }
}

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
  SCREEN* screen = newterm(nullptr, stdout, stdin);
  if (screen == nullptr) {
    refuseTerminalType();
    return false;
  }
  set_term(screen);
  terminal = {};
  terminal.started = true;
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
  stopFlowControl();
  terminal.utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  setUpColours();
  terminal.redrawAll = true;
  terminal.presentAtWait = true;
  terminal.writesBeforeFrame = -1;
  terminal.nextFrame = monotonicNow() + frameNanoseconds;
  terminal.tooSmall = LINES < screenRows || COLS < screenColumns;
  if (terminal.tooSmall) showSizeNotice();
  return true;
}

void consoleEnd() {
  const bool note = terminal.started && terminal.pcColoursMissing;
  restoreTerminal(true);
  if (note)
    std::fputs(
        "levelmap: this terminal has neither 256 colours nor direct colour; "
        "the PC's colours were shown in the terminal's own\n",
        stderr);
}

void consoleUsePcColours(bool pcColours) {
  pcColoursWanted = pcColours;
}

void displayCellWritten() {
  if (terminal.writesBeforeFrame > 0 && --terminal.writesBeforeFrame == 0) present();
}

void displayBell() {
  if (terminal.started) beep();
}

bool keyWaiting() {
  if (!terminal.started) return false;
  endOnStopSignal();
  if (terminal.keys.count > 0) return true;
  if (terminal.presentAtWait || terminal.writesBeforeFrame >= 0) {
    terminal.presentAtWait = false;
    present();
  }
  for (;;) {
    takeTerminalInput();
    if (terminal.keys.count > 0) return true;
    const std::int64_t now = monotonicNow();
    if (now >= terminal.nextFrame) {
      startFrame(now);
      return false;
    }
    waitForInput(terminal.nextFrame);
    if (terminal.keys.count > 0) return true;
  }
}

std::uint8_t readRawKey() {
  // Without a console no key can come; Esc lets the viewer end instead of waiting for ever.
  if (!terminal.started) return 27;
  endOnStopSignal();
  takeTerminalInput();
  if (terminal.keys.count == 0) {
    terminal.presentAtWait = false;
    present();
    while (terminal.keys.count == 0) waitForInput(-1);
  }
  terminal.presentAtWait = true;
  return popKeyCode(terminal.keys);
}
