// The line console on the terminal (termios, terminfo), the user break and the other signals,
// the pause, standard output and the program's end.
#include <curses.h>
#include <term.h>

#include <fcntl.h>
#include <iconv.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <initializer_list>

#include "line_editor.h"
#include "platform.h"

namespace {

constexpr int escapeWaitMs = 100;  // a key's sequence arrives at once; a lone Esc is the Esc key
constexpr int defaultRows = 25;    // when the terminal does not tell its size
constexpr int defaultCols = 80;

struct EchoedChar {
  int row, col;  // where its first cell stands
  int cells;
};

struct Console {
  int inFd, outFd;
  bool haveModes;        // the input is a terminal whose modes we changed
  termios original;      // restored on every way out
  termios quiet;         // the original without echo: keys typed meanwhile stay pending
  termios raw;           // for the line input: bytes one by one, Ctrl-C as a byte
  const char* clearSeq;  // terminfo strings, or null
  const char* cursorSeq;
  const char* clearToEndSeq;
  iconv_t fromCp437;  // to the terminal's encoding
  int rows, cols;
  int row, col;        // the cursor as our output left it; col is cols + 1 at a pending wrap
  char rowText[1024];  // what our output put on the cursor's row so far
  int rowTextSize;
  char lineHead[sizeof rowText];  // the row's text before the line input, to redraw it
  int lineHeadSize;
  int lineHeadRow;
  EchoedChar echoed[lineMaxChars];
  int echoedCount;
  LineEditor editor;
  char out[4096];  // output gathered and written at once
  int outSize;
};

Console console{-1,          -1,          false,   {},      {},
                {},          nullptr,     nullptr, nullptr, reinterpret_cast<iconv_t>(-1),
                defaultRows, defaultCols, 1,       1,       {},
                0,           {},          0,       1,       {},
                0,           {},          {},      0};
volatile std::sig_atomic_t breakRequested = 0;

void writeAll(int fd, const char* bytes, std::size_t size) {
  while (size > 0) {
    ssize_t written = ::write(fd, bytes, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    bytes += written;
    size -= static_cast<std::size_t>(written);
  }
}

void flushOut() {
  writeAll(console.outFd, console.out, static_cast<std::size_t>(console.outSize));
  console.outSize = 0;
}

void emit(const char* bytes, int size) {
  for (int i = 0; i < size; ++i) {
    if (console.outSize == static_cast<int>(sizeof console.out)) flushOut();
    console.out[console.outSize++] = bytes[i];
  }
}

int emitChar(int c) {
  char byte = static_cast<char>(c);
  emit(&byte, 1);
  return c;
}

void emitTerminfo(const char* sequence) {
  tputs(sequence, 1, emitChar);
}

void restoreTerminal() {
  if (console.haveModes) tcsetattr(console.inFd, TCSANOW, &console.original);
}

void onInterrupt(int) {
  breakRequested = 1;
}

// The handler is reset to the default first, so raising the signal again ends the program.
void onFatalSignal(int signal) {
  restoreTerminal();
  std::raise(signal);
}

void nextRow() {
  console.col = 1;
  console.rowTextSize = 0;
  if (console.row < console.rows) {
    ++console.row;
    return;
  }
  --console.lineHeadRow;
  for (int i = 0; i < console.echoedCount; ++i) --console.echoed[i].row;
}

// Mirrors the terminal's automatic margins: a character that does not fit starts the next row.
void placeChar(int cells) {
  if (cells > 0 && console.col + cells - 1 > console.cols) nextRow();
  console.col += cells;
}

void emitLineEnd() {
  emit("\r\n", 2);
  nextRow();
}

[[noreturn]] void userBreak() {
  if (console.haveModes) tcflush(console.inFd, TCIFLUSH);
  emit("^C", 2);
  emitLineEnd();
  flushOut();
  restoreTerminal();
  std::exit(255);
}

void actOnBreak() {
  if (breakRequested) userBreak();
}

void emitCp437(const char* text) {
  for (const char* at = text; *at != '\0'; ++at) {
    char converted[8] = {*at};
    int size = 1;
    if (static_cast<unsigned char>(*at) >= 0x80) {
      char in = *at;
      char* inPtr = &in;
      char* outPtr = converted;
      std::size_t inLeft = 1;
      std::size_t outLeft = sizeof converted;
      bool ok = console.fromCp437 != reinterpret_cast<iconv_t>(-1) &&
                iconv(console.fromCp437, &inPtr, &inLeft, &outPtr, &outLeft) !=
                    static_cast<std::size_t>(-1);
      if (ok) {
        size = static_cast<int>(outPtr - converted);
      } else {
        converted[0] = '?';
      }
    }
    placeChar(1);
    emit(converted, size);
    if (console.rowTextSize + size <= static_cast<int>(sizeof console.rowText)) {
      std::memcpy(console.rowText + console.rowTextSize, converted, static_cast<std::size_t>(size));
      console.rowTextSize += size;
    }
  }
}

// The target has scrolled away above the screen, which cannot scroll back: its row becomes the
// top row again, drawn anew from the text before the line and the characters echoed before it.
void redrawTopRow(int first) {
  int shift = 1 - console.echoed[first].row;
  console.lineHeadRow += shift;
  for (int i = 0; i <= first; ++i) console.echoed[i].row += shift;
  emitTerminfo(tiparm(console.cursorSeq, 0, 0));
  emitTerminfo(console.clearToEndSeq);
  if (console.lineHeadRow == 1) emit(console.lineHead, console.lineHeadSize);
  int offset = 0;
  for (int i = 0; i < first; ++i) {
    const EchoedChar& echoed = console.echoed[i];
    if (echoed.row == 1) {
      emitTerminfo(tiparm(console.cursorSeq, 0, echoed.col - 1));
      emit(console.editor.line + offset, console.editor.charBytes[i]);
    }
    offset += console.editor.charBytes[i];
  }
}

void eraseEchoed(int count) {
  int first = console.echoedCount - count;
  if (console.cursorSeq != nullptr && console.clearToEndSeq != nullptr) {
    if (console.echoed[first].row < 1) redrawTopRow(first);
    const EchoedChar& target = console.echoed[first];
    emitTerminfo(tiparm(console.cursorSeq, target.row - 1, target.col - 1));
    emitTerminfo(console.clearToEndSeq);
    console.row = target.row;
    console.col = target.col;
  } else {
    for (int i = console.echoedCount - 1; i >= first; --i)
      for (int cell = 0; cell < console.echoed[i].cells; ++cell) emit("\b \b", 3);
  }
  console.echoedCount = first;
}

void showLineEvent(const LineEvent& event) {
  if (event.eraseChars > 0) eraseEchoed(event.eraseChars);
  if (event.echoBytes > 0) {
    if (event.echoCells > 0 && console.col + event.echoCells - 1 > console.cols) nextRow();
    int col = console.col > console.cols ? console.cols : console.col;
    console.echoed[console.echoedCount++] = EchoedChar{console.row, col, event.echoCells};
    emit(console.editor.line + console.editor.size - event.echoBytes, event.echoBytes);
    console.col += event.echoCells;
  }
  if (event.enter) emitLineEnd();
  flushOut();
}

void setModes(const termios& modes) {
  if (console.haveModes) tcsetattr(console.inFd, TCSANOW, &modes);
}

void installSignalHandlers() {
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  action.sa_handler = onInterrupt;  // no SA_RESTART: a blocked key read wakes up to act on it
  sigaction(SIGINT, &action, nullptr);
  action.sa_handler = onFatalSignal;
  action.sa_flags = SA_RESETHAND;
  for (int signal : {SIGTERM, SIGHUP, SIGQUIT, SIGPIPE}) sigaction(signal, &action, nullptr);
  // A file-size limit then fails the write, which is reported like a full disk.
  std::signal(SIGXFSZ, SIG_IGN);
}

void findTerminfo() {
  int status = 0;
  if (!isatty(console.outFd) || setupterm(nullptr, console.outFd, &status) != OK) return;
  auto capability = [](const char* name) -> const char* {
    char* value = tigetstr(name);
    return value == nullptr || value == reinterpret_cast<char*>(-1) ? nullptr : value;
  };
  console.clearSeq = capability("clear");
  console.cursorSeq = capability("cup");
  console.clearToEndSeq = capability("ed");
}

void findSize() {
  winsize size{};
  if (ioctl(console.outFd, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    console.rows = size.ws_row;
    console.cols = size.ws_col;
  }
}

}  // namespace

namespace platform {

void openStandardDescriptors() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    // The lowest free descriptor is the closed one.
    if (fcntl(fd, F_GETFD) < 0 && errno == EBADF && ::open("/dev/null", O_RDWR) != fd) return;
  }
}

void consoleOpen() {
  std::setlocale(LC_CTYPE, "");
  int tty = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  console.inFd = tty >= 0 ? tty : STDIN_FILENO;
  console.outFd = tty >= 0 ? tty : STDOUT_FILENO;
  console.haveModes = tcgetattr(console.inFd, &console.original) == 0;
  console.quiet = console.original;
  console.quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL);
  console.raw = console.quiet;
  console.raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ISIG | IEXTEN);
  console.raw.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON | ISTRIP);
  console.raw.c_cc[VMIN] = 1;
  console.raw.c_cc[VTIME] = 0;
  installSignalHandlers();
  std::atexit(restoreTerminal);
  setModes(console.quiet);
  findTerminfo();
  findSize();
  char encoding[64];
  std::snprintf(encoding, sizeof encoding, "%s//TRANSLIT", nl_langinfo(CODESET));
  console.fromCp437 = iconv_open(encoding, "CP437");
}

void consoleClear() {
  if (console.clearSeq != nullptr) emitTerminfo(console.clearSeq);
  console.row = 1;
  console.col = 1;
  console.rowTextSize = 0;
  flushOut();
}

void consoleWrite(const char* text) {
  actOnBreak();
  emitCp437(text);
  flushOut();
}

void consoleEndLine() {
  actOnBreak();
  emitLineEnd();
  flushOut();
}

int consoleReadLine(char* line, int capacity) {
  actOnBreak();
  setModes(console.raw);
  lineEditorReset(console.editor);
  std::memcpy(console.lineHead, console.rowText, static_cast<std::size_t>(console.rowTextSize));
  console.lineHeadSize = console.rowTextSize;
  console.lineHeadRow = console.row;
  console.echoedCount = 0;
  for (;;) {
    actOnBreak();
    if (lineEditorAwaitsSequence(console.editor)) {
      pollfd input{console.inFd, POLLIN, 0};
      int ready = poll(&input, 1, escapeWaitMs);
      if (ready < 0) continue;
      if (ready == 0) {
        showLineEvent(lineEditorIdle(console.editor));
        continue;
      }
    }
    // One byte at a time: whatever follows Enter stays pending for the next reader.
    unsigned char byte = 0;
    ssize_t got = ::read(console.inFd, &byte, 1);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) byte = '\r';  // the input has ended: so has the line
    LineEvent event = lineEditorFeed(console.editor, byte);
    showLineEvent(event);
    if (event.userBreak) userBreak();
    if (event.enter) break;
  }
  setModes(console.quiet);
  int size = console.editor.size < capacity - 1 ? console.editor.size : capacity - 1;
  std::memcpy(line, console.editor.line, static_cast<std::size_t>(size));
  line[size] = '\0';
  return size;
}

void pause(int milliseconds) {
  timespec deadline{};
  clock_gettime(CLOCK_MONOTONIC, &deadline);
  deadline.tv_sec += milliseconds / 1000;
  deadline.tv_nsec += static_cast<long>(milliseconds % 1000) * 1000000L;
  if (deadline.tv_nsec >= 1000000000L) {
    deadline.tv_sec += 1;
    deadline.tv_nsec -= 1000000000L;
  }
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
  }
}

void writeReport(const char* text) {
  actOnBreak();
  writeAll(STDOUT_FILENO, text, std::strlen(text));
}

void exitProgram(int status) {
  actOnBreak();
  flushOut();
  restoreTerminal();
  std::exit(status);
}

}  // namespace platform
