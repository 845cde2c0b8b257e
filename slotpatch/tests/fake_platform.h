// The in-memory platform for unit tests: scripted keys, the screen as text, files in a map,
// injected failures.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "line_editor.h"
#include "slotpatch.h"

namespace fake {

enum class Step { openExisting, readByte, close, openForWriting, writeByte, backUp };

// Thrown where the real program would end, so a test gets the exit status back.
struct Exit {
  int status;
};

struct LoggedStep {
  Step step;
  std::string name;  // for the opens
};

struct State {
  std::string keys;  // what the user types; once used up, the input ends (as a file does)
  std::size_t nextKey;
  bool hangUpAtEnd;  // the keys come from a terminal that hangs up once they are used up
  LineEditor editor;
  std::string screen;  // what the screen shows since the last clear, line ends as "\r\n"
  int clears;
  bool script;         // opened for a slot from the command line: a break as SIGINT, no ^C
  std::string report;  // standard output
  std::string errors;  // standard error
  std::vector<int> pauses;
  std::map<std::string, std::vector<unsigned char>> files;
  std::vector<LoggedStep> steps;
  Step failingStep;
  int failingOccurrence;  // 0: nothing fails
  int failingCode;
  int stepCounts[6];
  bool breakAfterLine;  // Ctrl-C pressed right after Enter
  bool breakInPause;    // Ctrl-C pressed during the pause
  bool breakRequested;
  std::string openName;
  bool openForWriting;
  std::size_t readAt;
  std::vector<unsigned char> written;  // held until the close, as the real write-back does
};

extern State state;

void reset();
void failStep(Step step, int occurrence, int code);
// Runs the program to its end the way main does and gives the exit status.
int run(const RunChoices& choices = RunChoices{nullptr, false});

// A save file of that size whose every byte differs from its neighbours, and the same file as the
// patch leaves it: bytes 50 and 52 set to 255.
std::vector<unsigned char> bytes(std::size_t size);
std::vector<unsigned char> patched(std::vector<unsigned char> file);

}  // namespace fake
