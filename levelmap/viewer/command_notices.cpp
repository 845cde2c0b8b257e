// The notices of the level prompt and the printout.
#include "command_notices.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "visible_name.h"

namespace {

// The key list of the level prompt starts at column 6 of row 24, the row where the viewer's
// notices stand.
constexpr int textColumn = 6;
constexpr int infoRow = 24;

}  // namespace

// Formats into viewer.notice, truncated to the size of that buffer, so each call replaces the word
// of the call before.
void sayOnInfoRow(Viewer& viewer, const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(viewer.notice, sizeof viewer.notice, format, arguments);
  va_end(arguments);
}

// The word on what the user has just done goes before every other notice.
void commandNotice(const Viewer& viewer, Notices& notices) {
  if (viewer.notice[0] != '\0') addNotice(notices, -1, "%s", viewer.notice);
}

// Says nothing when the shown load opened; the folder goes through visibleName into a buffer of
// infoLength + 1 characters.
void tellUnopenedLevel(Viewer& viewer) {
  if (viewer.shownLoad.opened) return;
  char folder[infoLength + 1];
  sayOnInfoRow(viewer, "%s not opened in %s: %s", viewer.levelFileName,
               visibleName(viewer.options.levelsFolder, folder, sizeof folder),
               levelFileErrorText(viewer.shownLoad.error));
}

void tellPrinted(Viewer& viewer, int error) {
  if (error == 0)
    sayOnInfoRow(viewer, "printed to levelmap.prn");
  else
    sayOnInfoRow(viewer, "not printed to levelmap.prn: %s", std::strerror(error));
}

// Padded to infoLength with %-*s so that it covers whatever row 24 held before; does nothing until
// the info row is live.
void showLevelPromptKeys(const Viewer& viewer) {
  if (!viewer.infoRowLive) return;
  moveTextCursor(textColumn, infoRow);
  writeFormatted("%-*s", infoLength,
                 "episode 1 to 3, then level 1 to 9 or A to C; any other key keeps it");
}
