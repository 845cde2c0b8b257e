// slotpatch: asks for a slot number and sets two bytes of that slot's save file to 255.
#include <cstdio>

#include "command_line.h"
#include "platform.h"
#include "slotpatch.h"

int main(int argc, char** argv) {
  char hint[512];
  switch (parseCommandLine(argc, argv, hint, sizeof hint)) {
    case CommandLine::help: return printText(stdout, stderr, usageText);
    case CommandLine::version:
      return printText(stdout, stderr, "slotpatch " SLOTPATCH_VERSION "\n");
    case CommandLine::misuse: std::fputs(hint, stderr); return 2;
    case CommandLine::run: break;
  }
  platform::openStandardDescriptors();
  platform::consoleOpen();
  platform::exitProgram(runSlotpatch());
}
