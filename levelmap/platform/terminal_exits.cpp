// The ways out: the terminal handed back on Esc, on every signal that ends the viewer, on a crash
// and at exit.
#include <curses.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "level_save.h"
#include "terminal.h"

namespace {

constexpr int stopSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr int crashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

volatile std::sig_atomic_t stopSignal = 0;
volatile std::sig_atomic_t continued = 0;
struct sigaction previousCrashAction[sizeof crashSignals / sizeof crashSignals[0]];
struct sigaction cursesStopAction;

// A terminal taller than curses knows scrolls only the rows curses knows, as curses set it to;
// whoever has the terminal after the viewer gets its whole height back.
void giveBackScrollRegion() {
  if (LINES < terminal.size.height) setScrollRegion(terminal.size.height);
}

// Curses stops the viewer on Ctrl+Z itself, the terminal handed to the shell while it is stopped.
void stopThroughCurses(int signal) {
  if (terminal.started) giveBackScrollRegion();
  cursesStopAction.sa_handler(signal);
}

// Only a flag: the work is done where the viewer waits, outside the handler.
void noteStopSignal(int signal) {
  stopSignal = signal;
}

void noteContinued(int) {
  continued = 1;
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

}  // namespace

void restoreTerminal(bool keepScreen) {
  if (!terminal.started) return;
  terminal.started = false;
  giveBackScrollRegion();
  endwin();
  if (keepScreen && !terminal.tooSmall) paintNormalScreen();
  std::fflush(stdout);
}

void restoreAtExit() {
  restoreTerminal(false);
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
  // Curses comes back from its own Ctrl+Z, but not from a stop it could not see (SIGSTOP).
  struct sigaction continuing = {};
  sigemptyset(&continuing.sa_mask);
  continuing.sa_handler = noteContinued;
  sigaction(SIGCONT, &continuing, nullptr);
  struct sigaction crash = {};
  sigemptyset(&crash.sa_mask);
  crash.sa_sigaction = crashHandler;
  crash.sa_flags = SA_SIGINFO;
  for (std::size_t i = 0; i < sizeof crashSignals / sizeof crashSignals[0]; ++i)
    sigaction(crashSignals[i], &crash, &previousCrashAction[i]);
}

// Curses' handler of Ctrl+Z is found where curses put it at its start, and called from ours.
void wrapCursesStop() {
  struct sigaction current;
  if (sigaction(SIGTSTP, nullptr, &current) != 0) return;
  if ((current.sa_flags & SA_SIGINFO) != 0 || current.sa_handler == SIG_DFL ||
      current.sa_handler == SIG_IGN)
    return;
  cursesStopAction = current;
  current.sa_handler = stopThroughCurses;
  sigaction(SIGTSTP, &current, nullptr);
}

void endOnStopSignal() {
  const int signal = stopSignal;
  if (signal == 0) return;
  restoreTerminal(false);
  writeUnsavedEdits();
  std::signal(signal, SIG_DFL);
  raise(signal);
  _exit(128 + signal);
}

void endAsHangUp() {
  stopSignal = SIGHUP;
  endOnStopSignal();
}

// Whatever stopped the viewer (a shell, a debugger, a job-control tool) may have set the
// terminal's modes as it needs them and written over the screen. A Ctrl+Z comes back through
// curses too; doing it again costs one repaint.
void takeTerminalBack() {
  if (continued == 0) return;
  continued = 0;
  if (!terminal.started) return;
  reset_prog_mode();  // the modes of the start, flow control off and the keypad on included
  if (terminal.mouseOn) startMouseReports();
  clearok(curscr, TRUE);
  if (terminal.tooSmall) {
    showSizeNotice();
    return;
  }
  terminal.redrawAll = true;
  present();
}

void consoleEnd() {
  const bool note = terminal.started && terminal.pcColoursMissing;
  const bool noMouse = terminal.started && terminal.mouseMissing;
  restoreTerminal(true);
  if (note)
    std::fputs(
        "levelmap: this terminal has neither 256 colours nor direct colour; "
        "the PC's colours were shown in the terminal's own\n",
        stderr);
  if (noMouse)
    std::fputs(
        "levelmap: this terminal's description has no mouse (kmous); the viewer ran "
        "without it\n",
        stderr);
}
