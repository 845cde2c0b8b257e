// Fuzzes the line editor on any byte stream, checking after every byte that the line and its echo
// agree.
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "../line_editor.h"

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

void checkLine(const LineEditor& editor, const std::string& echo) {
  check(editor.chars >= 0 && editor.chars <= lineMaxChars);
  check(editor.size >= 0 && editor.size <= lineMaxChars * maxCharBytes);
  check(editor.line[editor.size] == '\0');
  check(std::strlen(editor.line) == static_cast<std::size_t>(editor.size));
  check(echo == editor.line);
  int at = 0;
  for (int i = 0; i < editor.chars; ++i) {
    int bytes = editor.charBytes[i];
    check(bytes >= 1 && bytes <= maxCharBytes);
    check(characterSize(editor.line + at, editor.size - at) == bytes);
    at += bytes;
  }
  check(at == editor.size);
  for (int i = 0; i < editor.size; ++i) {
    auto byte = static_cast<unsigned char>(editor.line[i]);
    check(byte >= 0x20 && byte != 0x7F);
  }
}

void apply(const LineEditor& editor, const LineEvent& event, int charsBefore, std::string& echo) {
  check(event.eraseChars >= 0 && event.eraseChars <= charsBefore);
  check(event.eraseBytes >= event.eraseChars &&
        static_cast<std::size_t>(event.eraseBytes) <= echo.size());
  check(event.echoBytes >= 0 && event.echoBytes <= maxCharBytes);
  check(event.echoCells >= 0 && event.echoCells <= 2);
  check(!(event.enter && event.userBreak));
  echo.erase(echo.size() - static_cast<std::size_t>(event.eraseBytes));
  echo.append(editor.line + editor.size - event.echoBytes,
              static_cast<std::size_t>(event.echoBytes));
}

}  // namespace

// The first byte chooses the locale (bit 0) and how often the input goes quiet (bits 1 to 7).
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static int locale = -1;
  if (locale != (data[0] & 1)) {
    locale = data[0] & 1;
    std::setlocale(LC_ALL, locale != 0 ? "C.UTF-8" : "C");
  }
  int quietEvery = data[0] >> 1;
  LineEditor editor;
  lineEditorReset(editor);
  std::string echo;
  for (std::size_t i = 1; i < size; ++i) {
    if (quietEvery != 0 && i % static_cast<std::size_t>(quietEvery) == 0 &&
        lineEditorAwaitsSequence(editor)) {
      int before = editor.chars;
      apply(editor, lineEditorIdle(editor), before, echo);
      check(!lineEditorAwaitsSequence(editor));
      checkLine(editor, echo);
    }
    int before = editor.chars;
    LineEvent event = lineEditorFeed(editor, data[i]);
    apply(editor, event, before, echo);
    checkLine(editor, echo);
    if (event.enter || event.userBreak) {
      lineEditorReset(editor);
      echo.clear();
    }
  }
  return 0;
}
