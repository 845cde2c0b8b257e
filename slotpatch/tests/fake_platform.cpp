// The in-memory platform: records what the program shows, reads and writes, and fails on request.
#include "fake_platform.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "line_editor.h"
#include "platform.h"
#include "read_loop.h"
#include "slotpatch.h"

namespace fake {

// The one state shared by the test and every fake platform call below; a test fills in keys, files
// and break flags before calling run and reads the screen, report, errors and steps afterwards.
State state;

void reset() {
  // Value-initialising gives zero counters, nextKey 0 and failingOccurrence 0, so after a reset no
  // step fails.
  state = State{};
}

// Arms a single failure: the occurrence-th call of that step since the reset, counting from 1,
// returns code. A later call replaces the earlier choice.
void failStep(Step step, int occurrence, int code) {
  state.failingStep = step;
  state.failingOccurrence = occurrence;
  state.failingCode = code;
}

// No slot means the interactive console; a slot means the script mode, with "\n" line ends and a
// break reported as SIGINT. The status always comes back through the caught Exit, because
// exitProgram and every ending call throw.
int run(const RunChoices& choices) {
  try {
    if (choices.slot == nullptr)
      platform::consoleOpen();
    else
      platform::scriptOpen();
    platform::exitProgram(runSlotpatch(choices));
  } catch (const Exit& exit) {
    return exit.status;
  }
}

namespace {

// A script's run ends by SIGINT, as a shell sees it.
[[noreturn]] void userBreak() {
  // A shell reports a SIGINT death as 128 plus the signal number. The console echoes ^C and ends
  // with 255 instead.
  if (state.script) throw Exit{128 + SIGINT};
  state.screen += "^C\r\n";
  throw Exit{255};
}

// Called before each output and before the exit, so a requested break ends the run at the next
// thing the program would show or write.
void actOnBreak() {
  if (state.breakRequested) userBreak();
}

KeyRead readKey(bool awaitingSequence, unsigned char& byte) {
  if (state.nextKey < state.keys.size()) {
    byte = static_cast<unsigned char>(state.keys[state.nextKey++]);
    return KeyRead::byte;
  }
  // Running out of keys in the middle of an escape sequence counts as a quiet input, so the editor
  // can settle a lone Esc. Running out at any other point ends the input or hangs up.
  if (awaitingSequence) return KeyRead::quiet;
  return state.hangUpAtEnd ? KeyRead::hungUp : KeyRead::ended;
}

// The screen as a text: an erased character leaves it, Enter is added by the caller.
void show(const LineEvent& event) {
  // The bytes just added are the last echoBytes of the editor's line. For example, "a" + "ü"
  // followed by Backspace erases the two bytes of "ü" from the end of the screen.
  state.screen.erase(state.screen.size() - static_cast<std::size_t>(event.eraseBytes));
  state.screen.append(state.editor.line + state.editor.size - event.echoBytes,
                      static_cast<std::size_t>(event.echoBytes));
}

// Logs the step and gives the injected failure's code when this is the failing call.
int step(Step which, const std::string& name = "") {
  state.steps.push_back(LoggedStep{which, name});
  // The count is kept per kind of step, so occurrence 3 of readByte means the third byte read,
  // whatever came between.
  int count = ++state.stepCounts[static_cast<int>(which)];
  if (state.failingOccurrence != 0 && state.failingStep == which &&
      state.failingOccurrence == count)
    return state.failingCode;
  return 0;
}

}  // namespace

std::vector<unsigned char> bytes(std::size_t size) {
  std::vector<unsigned char> file(size);
  // Consecutive bytes differ by 7 modulo 256, so neighbours never match.
  for (std::size_t i = 0; i < size; ++i) file[i] = static_cast<unsigned char>(i * 7 + 3);
  return file;
}

std::vector<unsigned char> patched(std::vector<unsigned char> file) {
  // The file must hold at least 53 bytes.
  file[50] = 255;
  file[52] = 255;
  return file;
}

}  // namespace fake

namespace platform {

using fake::state;

void consoleOpen() {}

void scriptOpen() {
  state.script = true;
}

void consoleClear() {
  state.screen.clear();
  ++state.clears;
}

void consoleWrite(const char* text) {
  fake::actOnBreak();
  state.screen += text;
}

void consoleEndLine() {
  fake::actOnBreak();
  state.screen += state.script ? "\n" : "\r\n";
}

// A break pending from earlier output is acted on before any key is read.
int consoleReadLine(char* line, int capacity) {
  fake::actOnBreak();
  switch (readEditedLine(state.editor, Keyboard{fake::readKey, fake::show})) {
    case LineEnd::enter: break;
    // userBreak never returns, so this case cannot fall through.
    case LineEnd::userBreak: fake::userBreak();
    case LineEnd::hungUp: throw fake::Exit{hungUpStatus};
    case LineEnd::noInput:
      state.screen += "\r\n";
      state.errors += noInputMessage;
      throw fake::Exit{noInputStatus};
  }
  state.screen += "\r\n";
  // breakAfterLine stands for Ctrl-C right after Enter; the break lands at the next output.
  state.breakRequested = state.breakAfterLine;
  // The line is cut to leave room for the terminator: capacity 4 and "12345" give "123" and return
  // 3.
  int size = state.editor.size < capacity - 1 ? state.editor.size : capacity - 1;
  std::memcpy(line, state.editor.line, static_cast<std::size_t>(size));
  line[size] = '\0';
  return size;
}

void pause(int milliseconds) {
  state.pauses.push_back(milliseconds);
  // The break is only noted here; the next output acts on it.
  if (state.breakInPause) state.breakRequested = true;
}

int fileOpenExisting(const char* name) {
  // The injected failure is checked before the file's existence, so it wins even for a missing
  // name.
  if (int code = fake::step(fake::Step::openExisting, name); code != 0) return code;
  if (state.files.count(name) == 0) return ENOENT;
  state.openName = name;
  state.openForWriting = false;
  state.readAt = 0;
  return 0;
}

int fileReadByte(unsigned char& byte) {
  if (int code = fake::step(fake::Step::readByte); code != 0) return code;
  const std::vector<unsigned char>& file = state.files[state.openName];
  if (state.readAt >= file.size()) return endOfFile;
  byte = file[state.readAt++];
  return 0;
}

int fileClose() {
  if (int code = fake::step(fake::Step::close); code != 0) return code;
  if (state.openForWriting) {
    std::vector<unsigned char>& file = state.files[state.openName];
    // The written bytes replace the start of the file and leave any longer tail in place. The file
    // only grows when more was written than it held.
    if (file.size() < state.written.size()) file.resize(state.written.size());
    std::copy(state.written.begin(), state.written.end(), file.begin());
  }
  state.openName.clear();
  return 0;
}

int fileOpenForWriting(const char* name) {
  if (int code = fake::step(fake::Step::openForWriting, name); code != 0) return code;
  // Creates an empty file under that name if there is none.
  state.files[name];
  state.openName = name;
  state.openForWriting = true;
  state.written.clear();
  return 0;
}

int fileWriteByte(unsigned char byte) {
  if (int code = fake::step(fake::Step::writeByte); code != 0) return code;
  state.written.push_back(byte);
  return 0;
}

void writeReport(const char* text) {
  fake::actOnBreak();
  state.report += text;
}

void writeError(const char* text) {
  fake::actOnBreak();
  state.errors += text;
}

void writeMessage(const char* text) {
  writeError(("slotpatch: " + std::string(text) + "\n").c_str());
}

// The backup is named as the save file was opened, "~" behind.
int fileBackUp(char* backupName, int capacity) {
  std::string backup = state.openName + "~";
  // The name is filled in before the step, so a failing backup still reports it. snprintf cuts it
  // to capacity - 1 bytes.
  std::snprintf(backupName, static_cast<std::size_t>(capacity), "%s", backup.c_str());
  if (int code = fake::step(fake::Step::backUp, backup); code != 0) return code;
  state.files[backup] = state.files[state.openName];
  return 0;
}

void exitProgram(int status) {
  // A pending break wins over the given status.
  fake::actOnBreak();
  throw fake::Exit{status};
}

}  // namespace platform
