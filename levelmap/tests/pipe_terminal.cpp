// curses on a pipe, for the key decoder's tests and fuzzer: no terminal, the output thrown away.
#include "pipe_terminal.h"

#include <curses.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>

namespace {

struct PipeTerminal {
  bool started;
  int readEnd;
  int writeEnd;
};

PipeTerminal pipeTerminal = {false, -1, -1};

}  // namespace

bool pipeTerminalStart() {
  if (pipeTerminal.started) return true;
  // Multibyte characters decode only under a UTF-8 locale, as in the viewer's usual one.
  if (std::setlocale(LC_ALL, "C.UTF-8") == nullptr) return false;
  int ends[2];
  if (pipe(ends) != 0) return false;
  std::FILE* input = fdopen(ends[0], "r");
  std::FILE* output = std::fopen("/dev/null", "w");
  if (input == nullptr || output == nullptr) return false;
  // TERM need not be set: the type is named here, as tmux sets it for the viewer.
  SCREEN* screen = newterm("xterm-256color", output, input);
  if (screen == nullptr) return false;
  set_term(screen);
  nonl();  // as in the viewer: Enter gives 13
  // All eight bits of every byte, as a terminal set for 8-bit bytes gives them; a pipe has no
  // such setting, and curses would strip the eighth.
  meta(stdscr, TRUE);
  keypad(stdscr, TRUE);
  nodelay(stdscr, TRUE);
  // Every byte is in the pipe before curses reads, so a sequence never waits for its rest.
  set_escdelay(0);
  pipeTerminal = {true, ends[0], ends[1]};
  return true;
}

void pipeTerminalSend(const std::uint8_t* bytes, std::size_t count) {
  while (count > 0) {
    const ssize_t written = write(pipeTerminal.writeEnd, bytes, count);
    if (written <= 0) return;
    bytes += written;
    count -= static_cast<std::size_t>(written);
  }
}

int pipeTerminalPending() {
  int pending = 0;
  ioctl(pipeTerminal.readEnd, FIONREAD, &pending);
  return pending;
}
