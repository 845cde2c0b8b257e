// slotpatch: sets the bytes at offsets 50 and 52 of a slot's save file to 255, the slot asked for
// at the terminal or given on the command line.
#include <cstdio>

#include "command_line.h"
#include "platform.h"
#include "slotpatch.h"

int main(int argc, char** argv) {
  char hint[512];
  RunChoices choices{};
  switch (parseCommandLine(argc, argv, choices, hint, sizeof hint)) {
    case CommandLine::help: return printText(stdout, stderr, usageText);
    case CommandLine::version: {
      char text[sizeof versionNotice + 64];
      std::snprintf(text, sizeof text, "slotpatch %s\n%s", SLOTPATCH_VERSION, versionNotice);
      return printText(stdout, stderr, text);
    }
    case CommandLine::misuse: std::fputs(hint, stderr); return 2;
    case CommandLine::run: break;
  }
  platform::openStandardDescriptors();
  if (choices.slot == nullptr)
    platform::consoleOpen();
  else
    platform::scriptOpen();
  platform::exitProgram(runSlotpatch(choices));
}
