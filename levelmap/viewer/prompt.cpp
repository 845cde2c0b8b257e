// The row 24 prompt: the question, then the answer as it is typed, the text cursor after it.
#include "prompt.h"

#include <cstdio>
#include <cstring>

#include "pc_keys.h"

namespace {

constexpr int textColumn = 6;
constexpr int infoRow = 24;

void showPrompt(const char* question, const char* answer) {
  char text[infoLength + 1];
  const int length = std::snprintf(text, sizeof text, "%s %s", question, answer);
  moveTextCursor(textColumn, infoRow);
  writeFormatted("%-*s", infoLength, text);
  const int end = length < infoLength ? length : infoLength - 1;
  moveTextCursor(textColumn + end, infoRow);
}

}  // namespace

bool askOnInfoRow(Viewer& viewer, const char* question, char* answer, int size) {
  viewer.infoRowLive = true;
  int length = 0;
  answer[0] = '\0';
  for (;;) {
    showPrompt(question, answer);
    const std::uint8_t code = readRawKey();
    // An extended key types nothing; its scan code is no character.
    if (code == extendedPrefix) {
      readRawKey();
      continue;
    }
    if (code == keyEsc) return false;
    if (code == keyEnter) return true;
    if (code == keyBackspace) {
      if (length > 0) answer[--length] = '\0';
    } else if (code >= 0x20 && code < 0x7F && length < size - 1) {
      answer[length++] = static_cast<char>(code);
      answer[length] = '\0';
    }
  }
}
