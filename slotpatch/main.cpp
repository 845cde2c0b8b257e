// slotpatch: asks for a slot number and sets two bytes of that slot's save file to 255.
#include <cstdio>

#include "command_line.h"
#include "platform.h"
#include "slotpatch.h"

int main(int argc, char** argv) {
  char hint[512];
  switch (parseCommandLine(argc, argv, hint, sizeof hint)) {
    case CommandLine::help: return std::fputs(usageText, stdout) < 0 ? 1 : 0;
    case CommandLine::version: return std::printf("slotpatch %s\n", SLOTPATCH_VERSION) < 0 ? 1 : 0;
    case CommandLine::misuse: std::fputs(hint, stderr); return 2;
    case CommandLine::run: break;
  }
  platform::openStandardDescriptors();
  platform::consoleOpen();
  platform::exitProgram(runSlotpatch());
}
