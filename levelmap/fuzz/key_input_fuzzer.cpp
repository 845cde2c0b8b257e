// Fuzzes the terminal layer's key and mouse decoding on any bytes, through real curses reading a
// pipe, with the mouse on: the ring never overflows, every extended key has its scan code, and
// the codes and mouse events come out the same whether the viewer takes them all at once or lags
// behind with the ring part full.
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

// A code as itself, a mouse event as 256 and more.
int takeOne(KeyRing& ring) {
  MouseEvent event;
  if (popMouseEvent(ring, event)) {
    check(event.row >= 0 && event.column >= 0);
    return 256 + static_cast<int>(event.action);
  }
  return popKeyCode(ring);
}

// Curses may keep bytes of its own after the pipe is empty; a last take without input must show
// that none are left, or the viewer, sleeping on the terminal, would not see them.
void checkNothingLeft(KeyRing& ring) {
  takeKeyInput(ring, readCursesKey, noResize);
  check(pipeTerminalPending() == 0 && ring.count == 0 && ring.mouseCount == 0);
}

// Takes everything, or half of what the ring holds at each pass, starting near the ring's end.
std::vector<int> takeAll(const std::uint8_t* data, std::size_t size, bool lagging) {
  pipeTerminalSend(data, size);
  KeyRing ring = {};
  if (lagging) ring.first = keyCapacity - 5;
  std::vector<int> taken;
  for (;;) {
    takeKeyInput(ring, readCursesKey, noResize);
    check(ring.count >= 0 && ring.count <= keyCapacity);
    check(ring.mouseCount >= 0 && ring.mouseCount <= mouseCapacity);
    const int waiting = ring.count + ring.mouseCount;
    if (waiting == 0 && pipeTerminalPending() == 0) break;
    for (int i = lagging ? (waiting + 1) / 2 : waiting; i > 0; --i) taken.push_back(takeOne(ring));
  }
  checkNothingLeft(ring);
  return taken;
}

// An extended key's 0 is followed by its scan code, never by nothing.
void checkExtendedKeys(const std::vector<int>& taken) {
  for (std::size_t i = 0; i < taken.size(); ++i)
    if (taken[i] == 0) {
      check(i + 1 < taken.size() && taken[i + 1] > 0 && taken[i + 1] < 256);
      ++i;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  check(pipeTerminalStart());
  check(startMouseReports());
  if (size > maxInput) size = maxInput;
  const std::vector<int> atOnce = takeAll(data, size, false);
  checkExtendedKeys(atOnce);
  check(atOnce == takeAll(data, size, true));
  return 0;
}
