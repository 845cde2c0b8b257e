// Row 24's prompt: the question and the answer so far, redrawn after every key.
#include "prompt.h"

#include <cstdio>

#include "pc_keys.h"
#include "viewer.h"

namespace {

constexpr int textColumn = 6;
constexpr int infoRow = 24;

void showPrompt(const char* question, const char* answer) {
  char text[infoLength + 1];
  std::snprintf(text, sizeof text, "%s%s", question, answer);
  moveTextCursor(textColumn, infoRow);
  // Left-justified and padded to infoLength, so text from a longer earlier answer is blanked once
  // Backspace shortens it; snprintf has already cut question plus answer to infoLength.
  writeFormatted("%-*s", infoLength, text);
}

}  // namespace

bool askOnInfoRow(Viewer& viewer, const char* question, char* answer, int size) {
  // Row 24 stays live from here on, so showInfoRow keeps writing over the prompt afterwards.
  viewer.infoRowLive = true;
  int length = 0;
  answer[0] = '\0';
  for (;;) {
    showPrompt(question, answer);
    const std::uint8_t key = readRawKey();
    if (key == extendedPrefix) {
      readRawKey();  // no extended key types anything
      continue;
    }
    if (key == keyEnter) return true;
    if (key == keyEsc) return false;
    // Either Backspace code removes the last character; on an empty answer nothing changes.
    if ((key == keyBackspace || key == 0x7F) && length > 0) answer[--length] = '\0';
    // Keeping length+1 below size leaves room for the terminator: size 4 holds three characters,
    // and further keys are dropped.
    if (key >= 0x20 && key < 0x7F && length + 1 < size) {
      answer[length++] = static_cast<char>(key);
      answer[length] = '\0';
    }
  }
}
