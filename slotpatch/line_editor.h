// The console's line input as a pure function over the bytes a terminal sends.
#pragma once

#include <cwchar>

constexpr int lineMaxChars = 126;
constexpr int maxCharBytes = 4;  // one character as the terminal encodes it (UTF-8 at most 4)

enum class EscapeState : unsigned char {
  none,
  afterEsc,         // an Esc byte: the Esc key, or the start of a key's sequence
  controlSeqStart,  // ESC [
  controlSeq,       // ESC [ and parameters, up to a final byte
  controlSeqKey,    // ESC [ [ and one more byte (Linux console function keys)
  singleShift,      // ESC O and one byte
};

struct LineEditor {
  char line[lineMaxChars * maxCharBytes + 1];  // the characters as typed, NUL-terminated
  int size;                                    // bytes in line
  int chars;                                   // characters in line
  unsigned char charBytes[lineMaxChars];       // bytes of each character, for Backspace
  char pending[maxCharBytes];                  // a multibyte character still arriving
  int pendingSize;
  EscapeState escape;
};

// What the terminal has to show after one byte: first take back eraseChars characters
// (eraseBytes bytes) from the end of the echo, then echo the echoBytes bytes that now end
// the line, then end the line or break the program.
struct LineEvent {
  int eraseChars;
  int eraseBytes;
  int echoBytes;
  int echoCells;  // screen columns of the echoed character
  bool enter;
  bool userBreak;
};

void lineEditorReset(LineEditor& editor);
LineEvent lineEditorFeed(LineEditor& editor, unsigned char byte);
// The input went quiet: a lone Esc byte was the Esc key.
LineEvent lineEditorIdle(LineEditor& editor);
bool lineEditorAwaitsSequence(const LineEditor& editor);

// Bytes of the character at the start of bytes, split as the line editor splits them.
int characterSize(const char* bytes, int size);
