// The line console on the terminal: finding it and taking over its modes, the output through
// terminfo, the text in code page 437, and the line input with its echo on the screen.
#include "console.h"

#include <curses.h>
#include <term.h>

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "platform.h"
#include "read_loop.h"

namespace {

constexpr int escapeWaitMs = 100;  // a key's sequence arrives at once; a lone Esc is the Esc key
constexpr int defaultRows = 25;    // when the terminal does not tell its size
constexpr int defaultCols = 80;
constexpr int scriptSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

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

void emitCursorTo(int row, int col) {
  emitTerminfo(tiparm(console.cursorSeq, row - 1, col - 1));
}

void nextRow() {
  echoNextRow(console.geometry);
  console.rowTextSize = 0;
}

void emitLineEnd() {
  if (console.script)
    emit("\n", 1);
  else
    emit("\r\n", 2);
  nextRow();
  console.writtenSize = 0;
}

// In a script the terminal, in its own modes, has shown the ^C itself, and the program ends by
// SIGINT: a shell stops its script only for a program that the signal ended.
[[noreturn]] void userBreak() {
  if (console.script) {
    flushOut();
    std::signal(SIGINT, SIG_DFL);
    std::raise(SIGINT);
    std::exit(255);
  }
  if (console.haveModes) tcflush(console.inFd, TCIFLUSH);
  emit("^C", 2);
  emitLineEnd();
  flushOut();
  setModes(Modes::original);
  std::exit(255);
}

// No line: nothing is written to a terminal that has gone.
[[noreturn]] void hungUpEnd() {
  setModes(Modes::original);
  std::exit(hungUpStatus);
}

[[noreturn]] void noInputEnd() {
  emitLineEnd();
  flushOut();
  writeAll(STDERR_FILENO, noInputMessage, sizeof noInputMessage - 1);
  setModes(Modes::original);
  std::exit(noInputStatus);
}

// One code page 437 character in the terminal's encoding; '?' where it has none.
int convertCp437(char byte, char (&converted)[8]) {
  converted[0] = byte;
  if (static_cast<unsigned char>(byte) < 0x80) return 1;
  char* inPtr = &byte;
  char* outPtr = converted;
  std::size_t inLeft = 1;
  std::size_t outLeft = sizeof converted;
  if (console.fromCp437 != reinterpret_cast<iconv_t>(-1) &&
      iconv(console.fromCp437, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<std::size_t>(-1))
    return static_cast<int>(outPtr - converted);
  converted[0] = '?';
  return 1;
}

void emitCp437(const char* text, int size) {
  for (int at = 0; at < size; ++at) {
    char converted[8];
    int convertedSize = convertCp437(text[at], converted);
    if (echoPlaceText(console.geometry, 1)) console.rowTextSize = 0;
    emit(converted, convertedSize);
    if (console.rowTextSize + convertedSize <= static_cast<int>(sizeof console.rowText)) {
      std::memcpy(console.rowText + console.rowTextSize, converted,
                  static_cast<std::size_t>(convertedSize));
      console.rowTextSize += convertedSize;
    }
  }
}

void emitEchoed(int index, int offset) {
  emit(console.editor.line + offset, console.editor.charBytes[index]);
}

// The target has scrolled away above the screen, which cannot scroll back: its row is now the
// top row, drawn anew from the text before the line and the characters echoed before it.
void redrawTopRow(int first) {
  emitCursorTo(1, 1);
  emitTerminfo(console.clearToEndSeq);
  if (console.geometry.lineHeadRow == 1) emit(console.lineHead, console.lineHeadSize);
  int offset = 0;
  for (int i = 0; i < first; ++i) {
    const EchoedChar& echoed = console.geometry.echoed[i];
    if (echoed.row == 1) {
      emitCursorTo(1, echoed.col);
      emitEchoed(i, offset);
    }
    offset += console.editor.charBytes[i];
  }
}

void eraseEchoed(int count) {
  int last = console.geometry.echoedCount - 1;
  TakeBack takeBack = echoTakeBack(console.geometry, count);
  if (console.cursorSeq != nullptr && console.clearToEndSeq != nullptr) {
    if (takeBack.redrawTop) redrawTopRow(takeBack.first);
    emitCursorTo(takeBack.target.row, takeBack.target.col);
    emitTerminfo(console.clearToEndSeq);
  } else {
    for (int i = last; i >= takeBack.first; --i)
      for (int cell = 0; cell < console.geometry.echoed[i].cells; ++cell) emit("\b \b", 3);
  }
}

void showLineEvent(const LineEvent& event) {
  if (event.eraseChars > 0) eraseEchoed(event.eraseChars);
  if (event.echoBytes > 0) {
    echoAppend(console.geometry, event.echoCells);
    emit(console.editor.line + console.editor.size - event.echoBytes, event.echoBytes);
  }
  if (event.enter) emitLineEnd();
  flushOut();
}

void findSize() {
  winsize size{};
  if (ioctl(console.outFd, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    console.geometry.rows = size.ws_row;
    console.geometry.cols = size.ws_col;
  }
}

// The screen no longer shows what the geometry says (a resize, another program while stopped):
// the text before the line and the line so far are written anew at the top of a cleared screen.
void redrawLine() {
  findSize();
  int cells[lineMaxChars];
  int chars = console.geometry.echoedCount;
  for (int i = 0; i < chars; ++i) cells[i] = console.geometry.echoed[i].cells;
  if (console.clearSeq != nullptr) {
    emitTerminfo(console.clearSeq);
  } else if (console.cursorSeq != nullptr && console.clearToEndSeq != nullptr) {
    emitCursorTo(1, 1);
    emitTerminfo(console.clearToEndSeq);
  } else {
    emit("\r\n", 2);
  }
  echoStart(console.geometry, console.geometry.rows, console.geometry.cols);
  console.rowTextSize = 0;
  emitCp437(console.written, console.writtenSize);
  std::memcpy(console.lineHead, console.rowText, static_cast<std::size_t>(console.rowTextSize));
  console.lineHeadSize = console.rowTextSize;
  echoLineStart(console.geometry);
  int offset = 0;
  for (int i = 0; i < chars; ++i) {
    echoAppend(console.geometry, cells[i]);
    emitEchoed(i, offset);
    offset += console.editor.charBytes[i];
  }
  flushOut();
}

// The wake-up signals are blocked but inside the wait, so none arrives unseen between the look at
// the flags and the wait.
KeyRead readKey(bool awaitingSequence, unsigned char& byte) {
  sigset_t waiting;
  blockWakeSignals(waiting);
  actOnBreak();
  if (console.redrawRequested) {
    console.redrawRequested = 0;
    redrawLine();
  }
  pollfd input{console.inFd, POLLIN, 0};
  timespec escapeWait{0, escapeWaitMs * 1000000L};
  int ready = ppoll(&input, 1, awaitingSequence ? &escapeWait : nullptr, &waiting);
  sigprocmask(SIG_SETMASK, &waiting, nullptr);
  if (ready < 0) return KeyRead::again;
  if (ready == 0) return KeyRead::quiet;
  // One byte at a time: whatever follows Enter stays pending for the next reader.
  ssize_t got = ::read(console.inFd, &byte, 1);
  if (got == 1) return KeyRead::byte;
  if (got < 0 && (errno == EINTR || errno == EAGAIN)) return KeyRead::again;
  // A terminal gives nothing more or EIO once it has hung up; a file or a pipe simply ends.
  return console.haveModes ? KeyRead::hungUp : KeyRead::ended;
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

// The locale's encoding, for the code page 437 texts.
void openEncoding() {
  char encoding[64];
  std::snprintf(encoding, sizeof encoding, "%s//TRANSLIT", nl_langinfo(CODESET));
  console.fromCp437 = iconv_open(encoding, "CP437");
}

}  // namespace

Console console;  // set up by consoleOpen, which runs first

void writeAll(int fd, const char* bytes, std::size_t size) {
  while (size > 0) {
    ssize_t written = ::write(fd, bytes, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    bytes += written;
    size -= static_cast<std::size_t>(written);
  }
}

void restoreTerminal() {
  if (console.haveModes) tcsetattr(console.inFd, TCSANOW, &console.original);
}

const termios& modesOf(Modes modes) {
  switch (modes) {
    case Modes::quiet: return console.quiet;
    case Modes::raw: return console.raw;
    case Modes::original: break;
  }
  return console.original;
}

void setModes(Modes modes) {
  console.activeModes = static_cast<int>(modes);
  if (console.haveModes) tcsetattr(console.inFd, TCSANOW, &modesOf(modes));
}

void flushOut() {
  writeAll(console.outFd, console.out, static_cast<std::size_t>(console.outSize));
  console.outSize = 0;
}

void actOnBreak() {
  if (console.breakRequested) userBreak();
}

namespace platform {

// Everything that can fail or crash (the terminal's description, the encoding) is looked up
// before any mode changes, so that such a failure leaves the terminal as it was.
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
  findTerminfo();
  echoStart(console.geometry, defaultRows, defaultCols);
  findSize();
  openEncoding();
  installSignalHandlers();
  std::atexit(restoreTerminal);
  setModes(Modes::quiet);
}

void scriptOpen() {
  std::setlocale(LC_CTYPE, "");
  console.inFd = STDIN_FILENO;
  console.outFd = STDOUT_FILENO;
  console.script = true;
  echoStart(console.geometry, defaultRows, defaultCols);
  openEncoding();
  // A signal ignored when the script started (nohup, a background job) stays ignored.
  bool ignored[std::size(scriptSignals)];
  for (std::size_t i = 0; i < std::size(scriptSignals); ++i) {
    struct sigaction action {};
    ignored[i] = sigaction(scriptSignals[i], nullptr, &action) == 0 && action.sa_handler == SIG_IGN;
  }
  installSignalHandlers();
  for (std::size_t i = 0; i < std::size(scriptSignals); ++i)
    if (ignored[i]) std::signal(scriptSignals[i], SIG_IGN);
}

void writeError(const char* text) {
  actOnBreak();
  flushOut();
  writeAll(STDERR_FILENO, text, std::strlen(text));
}

void writeMessage(const char* text) {
  char line[1024] = "slotpatch: ";
  std::size_t size = std::strlen(line);
  for (const char* at = text; *at != '\0'; ++at) {
    char converted[8];
    auto convertedSize = static_cast<std::size_t>(convertCp437(*at, converted));
    if (size + convertedSize + 2 > sizeof line) break;
    std::memcpy(line + size, converted, convertedSize);
    size += convertedSize;
  }
  line[size++] = '\n';
  line[size] = '\0';
  writeError(line);
}

void consoleClear() {
  if (console.clearSeq != nullptr) emitTerminfo(console.clearSeq);
  echoStart(console.geometry, console.geometry.rows, console.geometry.cols);
  console.rowTextSize = 0;
  console.writtenSize = 0;
  flushOut();
}

void consoleWrite(const char* text) {
  actOnBreak();
  int size = static_cast<int>(std::strlen(text));
  emitCp437(text, size);
  if (console.writtenSize + size <= static_cast<int>(sizeof console.written)) {
    std::memcpy(console.written + console.writtenSize, text, static_cast<std::size_t>(size));
    console.writtenSize += size;
  }
  flushOut();
}

void consoleEndLine() {
  actOnBreak();
  emitLineEnd();
  flushOut();
}

int consoleReadLine(char* line, int capacity) {
  actOnBreak();
  setModes(Modes::raw);
  std::memcpy(console.lineHead, console.rowText, static_cast<std::size_t>(console.rowTextSize));
  console.lineHeadSize = console.rowTextSize;
  echoLineStart(console.geometry);
  switch (readEditedLine(console.editor, Keyboard{readKey, showLineEvent})) {
    case LineEnd::enter: break;
    case LineEnd::userBreak: userBreak();
    case LineEnd::hungUp: hungUpEnd();
    case LineEnd::noInput: noInputEnd();
  }
  setModes(Modes::quiet);
  int size = console.editor.size < capacity - 1 ? console.editor.size : capacity - 1;
  std::memcpy(line, console.editor.line, static_cast<std::size_t>(size));
  line[size] = '\0';
  return size;
}

}  // namespace platform
