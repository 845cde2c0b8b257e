// The loop that reads one edited line from a keyboard, shared by the terminal console and the
// tests' fake: each gives its keyboard as two functions, the loop decides how the line ends.
#pragma once

#include "line_editor.h"

enum class KeyRead {
  byte,    // one byte arrived
  quiet,   // a key's sequence was awaited and nothing came in time
  again,   // nothing yet (a signal woke the wait): ask once more
  ended,   // the input has ended (a file or a pipe)
  hungUp,  // the terminal has gone
};

struct Keyboard {
  // Waits for the next byte; awaitingSequence asks to give up after the wait for a key's sequence.
  KeyRead (*read)(bool awaitingSequence, unsigned char& byte);
  // Shows what one byte or a quiet input did to the line.
  void (*show)(const LineEvent& event);
};

enum class LineEnd {
  enter,
  userBreak,
  hungUp,   // no line: the terminal went away before Enter
  noInput,  // no line: the input ended before its first byte
};

// How a run ends without a line, as a shell sees it: a hang-up as SIGHUP would end it.
constexpr int hungUpStatus = 129;
constexpr int noInputStatus = 1;
constexpr char noInputMessage[] = "slotpatch: the input ended before a slot number was given\n";

// Reads into the editor, which it resets first. An input that ends after some bytes ends the line
// as Enter does, so the last line of a file counts without a line end.
LineEnd readEditedLine(LineEditor& editor, const Keyboard& keyboard);
