// What signals do to the console: the user break, the ends by signal, a stop and its
// continuation, a resize of the terminal.
#include <termios.h>

#include <cerrno>
#include <csignal>
#include <initializer_list>

#include "console.h"

namespace {

void onInterrupt(int) {
  console.breakRequested = 1;
}

// The handler is reset to the default first, so raising the signal again ends the program.
void onFatalSignal(int signal) {
  restoreTerminal();
  std::raise(signal);
}

void handle(int signal, void (*handler)(int), int flags) {
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  action.sa_handler = handler;
  action.sa_flags = flags;
  sigaction(signal, &action, nullptr);
}

// Also after SIGSTOP, which cannot be caught: whoever ran meanwhile may have changed the modes and
// the screen.
void onContinue(int) {
  int savedErrno = errno;
  if (console.haveModes) {
    tcsetattr(console.inFd, TCSANOW, &modesOf(static_cast<Modes>(console.activeModes)));
    console.redrawRequested = 1;
  }
  errno = savedErrno;
}

// The shell gets its modes back before the program stops as the default would. An orphaned
// process group does not stop: the modes are taken back at once.
void onStopRequest(int) {
  int savedErrno = errno;
  restoreTerminal();
  handle(SIGTSTP, SIG_DFL, 0);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  std::raise(SIGTSTP);  // pending while this handler blocks it, then it stops the program
  sigprocmask(SIG_UNBLOCK, &stop, nullptr);
  sigprocmask(SIG_BLOCK, &stop, nullptr);
  handle(SIGTSTP, onStopRequest, 0);
  onContinue(SIGCONT);
  errno = savedErrno;
}

void onResize(int) {
  console.redrawRequested = 1;
}

}  // namespace

// No SA_RESTART for the signals the line input acts on: the wait for a key wakes up for them.
void installSignalHandlers() {
  handle(SIGINT, onInterrupt, 0);
  for (int signal : {SIGTERM, SIGHUP, SIGQUIT, SIGPIPE})
    handle(signal, onFatalSignal, SA_RESETHAND);
  handle(SIGTSTP, onStopRequest, 0);
  handle(SIGCONT, onContinue, 0);
  handle(SIGWINCH, onResize, 0);
  // A file-size limit then fails the write, which is reported like a full disk.
  std::signal(SIGXFSZ, SIG_IGN);
}

void blockWakeSignals(sigset_t& previous) {
  sigset_t wake;
  sigemptyset(&wake);
  for (int signal : {SIGINT, SIGCONT, SIGWINCH}) sigaddset(&wake, signal);
  sigprocmask(SIG_BLOCK, &wake, &previous);
}
