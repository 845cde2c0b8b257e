// slotpatch: asks for a slot number and sets two bytes of that slot's save file to 255.
#include "platform.h"
#include "slotpatch.h"

int main() {
  platform::openStandardDescriptors();
  platform::consoleOpen();
  platform::exitProgram(runSlotpatch());
}
