// Fuzzes the terminal layer's key decoder on any bytes, through real curses reading a pipe: each
// key press gives one code, or 0 and a scan code, perhaps behind an Esc; the ring never overflows
// and hands out the same codes as the key presses read one by one.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "../tests/pipe_terminal.h"
#include "key_input.h"

namespace {

constexpr std::size_t maxInput = 4096;  // what always fits in the pipe

void check(bool condition) {
  if (!condition) std::abort();
}

// Bytes alone never change the terminal's size.
void noResize() {
  std::abort();
}

void checkPress(const KeyPress& press) {
  check(press.count >= 0 && press.count <= 3);
  int at = press.count >= 2 && press.codes[0] == 27 ? 1 : 0;
  const int keyCodes = press.count - at;
  if (keyCodes == 1) check(press.codes[at] != 0);
  if (keyCodes == 2) check(press.codes[at] == 0 && press.codes[at + 1] != 0);
  check(keyCodes <= 2);
}

// Curses may keep bytes of its own after the pipe is empty; a last read without input must show
// that none are left, or the viewer, sleeping on the terminal, would not see them.
void checkNothingLeft() {
  KeyPress press;
  check(pipeTerminalPending() == 0 && !readKeyPress(readCursesKey, noResize, press));
}

std::vector<std::uint8_t> pressOneByOne(const std::uint8_t* data, std::size_t size) {
  pipeTerminalSend(data, size);
  std::vector<std::uint8_t> codes;
  KeyPress press;
  for (;;) {
    if (readKeyPress(readCursesKey, noResize, press)) {
      checkPress(press);
      codes.insert(codes.end(), press.codes, press.codes + press.count);
    } else if (pipeTerminalPending() == 0) {
      break;
    }
  }
  checkNothingLeft();
  return codes;
}

std::vector<std::uint8_t> takeThroughRing(const std::uint8_t* data, std::size_t size) {
  pipeTerminalSend(data, size);
  // Starting near the end makes the ring wrap early.
  KeyRing ring = {};
  ring.first = keyCapacity - 5;
  std::vector<std::uint8_t> codes;
  for (;;) {
    takeKeyInput(ring, readCursesKey, noResize);
    check(ring.count >= 0 && ring.count <= keyCapacity);
    if (ring.count == 0 && pipeTerminalPending() == 0) break;
    // Taking half leaves the ring part full for the next pass, as when the viewer lags behind.
    for (int i = (ring.count + 1) / 2; i > 0; --i) codes.push_back(popKeyCode(ring));
  }
  checkNothingLeft();
  return codes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  check(pipeTerminalStart());
  if (size > maxInput) size = maxInput;
  check(pressOneByOne(data, size) == takeThroughRing(data, size));
  return 0;
}
