// Waiting for input: poll on the terminal and the wake source until a key, a mouse event, a
// signal, a frame, the wake source's news or a hang-up comes.
#include <poll.h>
#include <unistd.h>

#include "key_input.h"
#include "terminal.h"

namespace {

const WakeSource* wakeSource = nullptr;

void takeTerminalInput() {
  takeKeyInput(terminal.keys, readCursesKey, sizeChanged);
}

// Sleeps until input arrives, a signal comes or the deadline passes (-1: no deadline); also until
// the other descriptor is readable, unless it is -1. True when the other descriptor is readable.
bool waitForInput(std::int64_t deadline, int other = -1) {
  int milliseconds = -1;
  if (deadline >= 0) {
    const std::int64_t left = deadline - monotonicNanoseconds();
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

// While the size notice stands, a mouse event has no cell to act on.
bool inputWaiting() {
  if (terminal.tooSmall) dropLeadingMouseEvents(terminal.keys);
  return terminal.keys.count > 0 || terminal.keys.mouseCount > 0;
}

// The key waiting, or the mouse event taken; shown as soon as the viewer waits again.
InputEvent takenInput() {
  terminal.presentAtWait = true;
  InputEvent event = {InputKind::key, {}};
  if (popMouseEvent(terminal.keys, event.mouse)) event.kind = InputKind::mouse;
  return event;
}

int wakeDescriptor() {
  return wakeSource != nullptr ? wakeSource->descriptor() : -1;
}

std::int64_t wakeDeadline() {
  return wakeSource != nullptr ? wakeSource->deadline() : -1;
}

}  // namespace

void wakeOn(const WakeSource* source) {
  wakeSource = source;
}

InputEvent nextInput() {
  // Without a console no key can come; a key lets the viewer read the Esc that ends it.
  if (!terminal.started) return {InputKind::key, {}};
  endOnStopSignal();
  if (inputWaiting()) return takenInput();
  if (terminal.presentAtWait || terminal.writesBeforeFrame >= 0) {
    terminal.presentAtWait = false;
    present();
  }
  // Anything the wake source has waiting makes the first poll return at once.
  bool wakeReadable = false;
  for (;;) {
    takeTerminalInput();
    if (inputWaiting()) return takenInput();
    const std::int64_t now = monotonicNanoseconds();
    // The viewer repaints after news, and what it painted is shown at the next wait rather than
    // at the next frame.
    if (wakeSource != nullptr && wakeSource->news(now, wakeReadable)) {
      terminal.presentAtWait = true;
      return {InputKind::wake, {}};
    }
    if (now >= terminal.nextFrame) {
      startFrame(now);
      return {InputKind::frame, {}};
    }
    wakeReadable = waitForInput(earlier(terminal.nextFrame, wakeDeadline()), wakeDescriptor());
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
