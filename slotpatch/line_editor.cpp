// Line input: printable characters up to the limit, Backspace, Esc, Enter, Ctrl-C; key sequences
// ignored.
#include "line_editor.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <cwctype>

namespace {

constexpr unsigned char ctrlC = 0x03;
constexpr unsigned char backspace = 0x08;
constexpr unsigned char lineFeed = 0x0A;
constexpr unsigned char carriageReturn = 0x0D;
constexpr unsigned char esc = 0x1B;
constexpr unsigned char del = 0x7F;

LineEvent noEvent() {
  return LineEvent{0, 0, 0, 0, false, false};
}

void eraseLast(LineEditor& editor, int count, LineEvent& event) {
  for (int i = 0; i < count && editor.chars > 0; ++i) {
    int bytes = editor.charBytes[--editor.chars];
    editor.size -= bytes;
    event.eraseChars += 1;
    event.eraseBytes += bytes;
  }
  editor.line[editor.size] = '\0';
}

// A character beyond the limit is dropped whole, without any signal.
void append(LineEditor& editor, const char* bytes, int size, int cells, LineEvent& event) {
  if (editor.chars == lineMaxChars) return;
  std::memcpy(editor.line + editor.size, bytes, static_cast<std::size_t>(size));
  editor.size += size;
  editor.line[editor.size] = '\0';
  editor.charBytes[editor.chars++] = static_cast<unsigned char>(size);
  event.echoBytes = size;
  event.echoCells = cells;
}

// A byte of 0x80 or above: part of a multibyte character in the terminal's locale.
void feedMultibyte(LineEditor& editor, unsigned char byte, LineEvent& event) {
  editor.pending[editor.pendingSize++] = static_cast<char>(byte);
  std::mbstate_t state{};
  wchar_t wide = 0;
  std::size_t result =
      std::mbrtowc(&wide, editor.pending, static_cast<std::size_t>(editor.pendingSize), &state);
  if (result == static_cast<std::size_t>(-2)) {
    if (editor.pendingSize == maxCharBytes) editor.pendingSize = 0;
    return;
  }
  if (result == static_cast<std::size_t>(-1)) {
    bool alone = editor.pendingSize == 1;
    editor.pendingSize = 0;
    if (!alone) {
      // The byte that broke a sequence may start the next character.
      feedMultibyte(editor, byte, event);
    } else if (MB_CUR_MAX == 1) {
      // A single-byte locale that does not know the byte: keep it as typed.
      char single = static_cast<char>(byte);
      append(editor, &single, 1, 1, event);
    }
    return;
  }
  int size = editor.pendingSize;
  editor.pendingSize = 0;
  if (std::iswcntrl(static_cast<std::wint_t>(wide))) return;
  int cells = ::wcwidth(wide);
  append(editor, editor.pending, size, cells < 0 ? 1 : cells, event);
}

void feedPlain(LineEditor& editor, unsigned char byte, LineEvent& event) {
  if (byte >= 0x80) {
    feedMultibyte(editor, byte, event);
    return;
  }
  editor.pendingSize = 0;  // an unfinished multibyte character is malformed
  if (byte >= 0x20 && byte < del) {
    char single = static_cast<char>(byte);
    append(editor, &single, 1, 1, event);
    return;
  }
  switch (byte) {
    case carriageReturn:
    case lineFeed: event.enter = true; break;
    case backspace:
    case del: eraseLast(editor, 1, event); break;
    case esc: editor.escape = EscapeState::afterEsc; break;
    case ctrlC: event.userBreak = true; break;
    default: break;
  }
}

bool isSequenceByte(unsigned char byte) {
  return byte >= 0x20 && byte < del;
}

}  // namespace

void lineEditorReset(LineEditor& editor) {
  editor.line[0] = '\0';
  editor.size = 0;
  editor.chars = 0;
  std::memset(editor.charBytes, 0, sizeof editor.charBytes);
  editor.pendingSize = 0;
  editor.escape = EscapeState::none;
}

LineEvent lineEditorFeed(LineEditor& editor, unsigned char byte) {
  LineEvent event = noEvent();
  switch (editor.escape) {
    case EscapeState::none: feedPlain(editor, byte, event); return event;
    case EscapeState::afterEsc:
      if (byte == '[') {
        editor.escape = EscapeState::controlSeqStart;
        return event;
      }
      if (byte == 'O') {
        editor.escape = EscapeState::singleShift;
        return event;
      }
      editor.escape = EscapeState::none;
      eraseLast(editor, editor.chars, event);
      feedPlain(editor, byte, event);
      return event;
    default: break;
  }
  if (!isSequenceByte(byte)) {
    // Not a key sequence after all: the byte counts on its own.
    editor.escape = EscapeState::none;
    feedPlain(editor, byte, event);
    return event;
  }
  if (editor.escape == EscapeState::controlSeqStart && byte == '[')
    editor.escape = EscapeState::controlSeqKey;
  else if (editor.escape == EscapeState::controlSeqKey || editor.escape == EscapeState::singleShift)
    editor.escape = EscapeState::none;
  else
    editor.escape = byte >= 0x40 ? EscapeState::none : EscapeState::controlSeq;
  return event;
}

LineEvent lineEditorIdle(LineEditor& editor) {
  LineEvent event = noEvent();
  if (editor.escape == EscapeState::afterEsc) eraseLast(editor, editor.chars, event);
  editor.escape = EscapeState::none;
  return event;
}

bool lineEditorAwaitsSequence(const LineEditor& editor) {
  return editor.escape != EscapeState::none;
}

int characterSize(const char* bytes, int size) {
  std::mbstate_t state{};
  std::size_t result = std::mbrtowc(nullptr, bytes, static_cast<std::size_t>(size), &state);
  if (result == 0 || result > static_cast<std::size_t>(size)) return 1;
  return static_cast<int>(result);
}
