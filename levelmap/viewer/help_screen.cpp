// The help screen: a title row, the key help in two columns, the options in use at the bottom.
#include "help_screen.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "key_help.h"
#include "pc_keys.h"
#include "visible_name.h"

namespace {

constexpr std::uint8_t helpAttribute = 0x1F;  // the text rows' bright white on blue
constexpr int columnWidth = windowColumns / 2;
constexpr int keyWidth = 12;
constexpr int firstKeyRow = 1;
constexpr int optionsRow = windowRows - 1;
static_assert(firstKeyRow + helpColumnLines < optionsRow);

// One line of the window, from column, cut at the window's edge.
void writeLine(int row, int column, const char* text) {
  for (; *text != '\0' && column < windowColumns; ++text, ++column)
    writeCell(row, column, screenCell(static_cast<std::uint8_t>(*text), helpAttribute));
}

void clearWindow() {
  for (int r = 0; r < windowRows; ++r)
    for (int c = 0; c < windowColumns; ++c) writeCell(r, c, screenCell(' ', helpAttribute));
}

void appendOption(char* text, std::size_t size, const char* option) {
  std::size_t used = std::strlen(text);
  for (const char* from : {"  ", option})
    for (; *from != '\0' && used + 1 < size; ++from) text[used++] = *from;
  text[used] = '\0';
}

void describeOptions(const ViewerOptions& options, char* text, std::size_t size) {
  std::snprintf(text, size, "Options in use:");
  char part[windowColumns + 1];
  char shown[windowColumns + 1];
  if (std::strcmp(options.levelsFolder, ".") != 0) {
    std::snprintf(part, sizeof part, "-d %s",
                  visibleName(options.levelsFolder, shown, sizeof shown));
    appendOption(text, size, part);
  }
  if (options.follow) appendOption(text, size, "--follow");
  if (options.inspect) appendOption(text, size, "--inspect");
  if (options.compareFolder != nullptr) {
    std::snprintf(part, sizeof part, "--compare=%s",
                  visibleName(options.compareFolder, shown, sizeof shown));
    appendOption(text, size, part);
  }
  if (options.mouse) appendOption(text, size, "-m");
  if (options.edit) appendOption(text, size, options.backup ? "--edit" : "--edit --no-backup");
  if (std::strlen(text) == std::strlen("Options in use:")) appendOption(text, size, "none");
}

}  // namespace

Reaction showHelp(Viewer& viewer, const InputEvent&) {
  viewer.infoRowLive = true;
  clearWindow();
  writeLine(0, 1, "Keys and mouse (letters in either case); any key closes this help");
  for (int i = 0; i < keyHelpCount && i < 2 * helpColumnLines; ++i) {
    const int row = firstKeyRow + i % helpColumnLines;
    const int column = 1 + i / helpColumnLines * columnWidth;
    char line[columnWidth + 1];
    std::snprintf(line, sizeof line, "%-*s%s", keyWidth, keyHelp[i].key, keyHelp[i].help);
    writeLine(row, column, line);
  }
  char options[windowColumns + 1];
  describeOptions(viewer.options, options, sizeof options);
  writeLine(optionsRow, 1, options);
  // An extended key is read whole, so that its scan code is not taken for the next key.
  if (readRawKey() == extendedPrefix) readRawKey();
  return reaction::repaintWindow;
}
