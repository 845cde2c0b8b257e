// Waiting for keys: poll on the terminal until a key, a signal, a frame or a hang-up comes.
#include <poll.h>
#include <unistd.h>

#include "key_input.h"
#include "level_watch.h"
#include "terminal.h"

namespace {

void takeTerminalInput() {
  takeKeyInput(terminal.keys, readCursesKey, sizeChanged);
}

// Sleeps until input arrives, a signal comes or the deadline passes (-1: no deadline); also until
// the other descriptor is readable, unless it is -1. True when the other descriptor is readable.
bool waitForInput(std::int64_t deadline, int other = -1) {
  int milliseconds = -1;
  if (deadline >= 0) {
    const std::int64_t left = deadline - monotonicNow();
    milliseconds = left <= 0 ? 0 : static_cast<int>((left + 999'999) / 1'000'000);
  }
  takeTerminalBack();
  pollfd descriptors[2] = {{STDIN_FILENO, POLLIN, 0}, {other, POLLIN, 0}};
  const pollfd& input = descriptors[0];
  const int ready = poll(descriptors, other < 0 ? 1 : 2, milliseconds);
  endOnStopSignal();
  takeTerminalBack();
  // A terminal that has gone away reports a hang-up for ever, often as readable too, while every
  // read gives nothing; no SIGHUP need come (it may be ignored, or the terminal not be the
  // controlling one): end as on SIGHUP.
  if (ready > 0 && (input.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) endAsHangUp();
  takeTerminalInput();
  return ready > 0 && (descriptors[1].revents & POLLIN) != 0;
}

std::int64_t earlier(std::int64_t deadline, std::int64_t other) {
  return other >= 0 && other < deadline ? other : deadline;
}

// A key or a mouse event; while the size notice stands, a mouse event has no cell to act on.
bool inputWaiting() {
  if (terminal.tooSmall) dropLeadingMouseEvents(terminal.keys);
  return terminal.keys.count > 0 || terminal.keys.mouseCount > 0;
}

}  // namespace

bool keyWaiting() {
  if (!terminal.started) return false;
  endOnStopSignal();
  if (inputWaiting()) return true;
  if (terminal.presentAtWait || terminal.writesBeforeFrame >= 0) {
    terminal.presentAtWait = false;
    present();
  }
  // Anything the watch has waiting makes the first poll return at once.
  bool watchReadable = false;
  for (;;) {
    takeTerminalInput();
    if (inputWaiting()) return true;
    const std::int64_t now = monotonicNow();
    // The followed level changed: the viewer repaints, and what it painted is shown at the next
    // wait rather than at the next frame.
    if (levelWatchNews(now, watchReadable)) {
      terminal.presentAtWait = true;
      return false;
    }
    if (now >= terminal.nextFrame) {
      startFrame(now);
      return false;
    }
    watchReadable =
        waitForInput(earlier(terminal.nextFrame, levelWatchDeadline()), levelWatchDescriptor());
    if (inputWaiting()) return true;
  }
}

std::uint8_t readRawKey() {
  // Without a console no key can come; Esc lets the viewer end instead of waiting for ever.
  if (!terminal.started) return 27;
  endOnStopSignal();
  takeTerminalInput();
  // Clicks and wheel steps are no keys; those that came before the key are passed over.
  dropLeadingMouseEvents(terminal.keys);
  if (terminal.keys.count == 0) {
    terminal.presentAtWait = false;
    present();
    while (terminal.keys.count == 0) waitForInput(-1);
  }
  terminal.presentAtWait = true;
  return popKeyCode(terminal.keys);
}

bool readMouseEvent(MouseEvent& event) {
  if (!terminal.started || !popMouseEvent(terminal.keys, event)) return false;
  terminal.presentAtWait = true;
  return true;
}
