// The notices of the level prompt and the printout.
#include "command_notices.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr int textColumn = 6;
constexpr int infoRow = 24;

}  // namespace

// The word on what the user has just done goes before every other notice.
void commandNotice(const Viewer& viewer, Notices& notices) {
  if (viewer.notice[0] != '\0') addNotice(notices, -1, "%s", viewer.notice);
}

void tellUnopenedLevel(Viewer& viewer) {
  if (viewer.shownLoad.opened) return;
  std::snprintf(viewer.notice, sizeof viewer.notice, "%s not opened in %s: %s",
                viewer.levelFileName, viewer.options.levelsFolder,
                levelFileErrorText(viewer.shownLoad.error));
}

void tellPrinted(Viewer& viewer, int error) {
  if (error == 0)
    std::snprintf(viewer.notice, sizeof viewer.notice, "printed to levelmap.prn");
  else
    std::snprintf(viewer.notice, sizeof viewer.notice, "not printed to levelmap.prn: %s",
                  std::strerror(error));
}

void showLevelPromptKeys(const Viewer& viewer) {
  if (!viewer.infoRowLive) return;
  moveTextCursor(textColumn, infoRow);
  writeFormatted("%-*s", infoLength,
                 "episode 1 to 3, then level 1 to 9 or A to C; any other key keeps it");
}
