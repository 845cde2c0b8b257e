// Two folders of levels compared cell by cell, through the platform's level files.
#include "level_diff.h"

#include <cerrno>
#include <cstring>
#include <initializer_list>

#include "exit_status.h"
#include "level_map.h"
#include "platform.h"
#include "visible_name.h"

namespace {

// Each map holds one level at a time: diffOneLevel loads both afresh for every level it compares,
// so nothing carries over from the level before.
LevelMap levelsMap;
LevelMap otherMap;

// A folder as a line may hold it: its control bytes shown, never obeyed.
struct ShownFolder {
  char text[4 * 4096];
};
// The text lives in the returned object, so shown(x).text stays valid only to the end of the full
// expression, which is why each call sits inside the fprintf that prints it.
ShownFolder shown(const char* folder) {
  ShownFolder folderText;
  visibleName(folder, folderText.text, sizeof folderText.text);
  return folderText;
}

// Keeps the higher of two exit statuses, so trouble in one level outweighs a difference in
// another: worse(1, 0) is 1 and worse(1, 2) is 2.
int worse(int status, int other) {
  return other > status ? other : status;
}

// A file shorter than a level is told, once, and its missing cells are compared as absent.
bool loadFrom(const char* folder, const char* name, LevelMap& map, LevelLoad& load,
              std::FILE* err) {
  // A short file is reported on err whenever it opened; the caller learns only whether it opened.
  load = loadLevel(folder, name, map);
  tellShortLevel(err, folder, name, load);
  return load.opened;
}

// A cell's value as the line gives it; ---- where the file has no bytes for it.
void formatCell(char (&text)[5], const LevelMap& map, const LevelLoad& load, int row, int column) {
  // Both bytes must have come from the file: a file of 23,039 bytes did read its last cell's high
  // byte, yet that cell shows as ----.
  if (cellInFile(load.bytes, row, column))
    std::snprintf(text, sizeof text, "%04X", map[row][column]);
  else
    std::snprintf(text, sizeof text, "----");
}

// asked is true only for the one level the caller named, the only case where a file missing from
// both folders counts as trouble rather than nothing to say.
int diffOneLevel(const char* levelsFolder, const char* otherFolder, LevelId id, bool asked,
                 std::FILE* out, std::FILE* err) {
  char name[levelFileNameSize];
  nameLevelFile(id, name);
  int levelsError = 0;
  int otherError = 0;
  // Both folders are looked at before either error is told, so an unreadable file in each gives
  // two messages, the one for otherFolder first.
  const LevelFilePresence inLevels = levelFilePresence(levelsFolder, name, levelsError);
  const LevelFilePresence inOther = levelFilePresence(otherFolder, name, otherError);
  int status = 0;
  if (inOther == LevelFilePresence::unreadable) {
    std::fprintf(err, "levelmap: cannot read %s in %s: %s\n", name, shown(otherFolder).text,
                 levelFileErrorText(otherError));
    status = exitTrouble;
  }
  if (inLevels == LevelFilePresence::unreadable) {
    std::fprintf(err, "levelmap: cannot read %s in %s: %s\n", name, shown(levelsFolder).text,
                 levelFileErrorText(levelsError));
    status = exitTrouble;
  }
  if (status != 0) return status;
  const bool hereLevels = inLevels == LevelFilePresence::present;
  const bool hereOther = inOther == LevelFilePresence::present;
  if (!hereLevels && !hereOther) {
    if (!asked) return 0;
    std::fprintf(err, "levelmap: no level file %s in %s or in %s\n", name, shown(otherFolder).text,
                 shown(levelsFolder).text);
    return exitTrouble;
  }
  if (!hereLevels || !hereOther) {
    std::fprintf(out, "%s only in %s\n", name, shown(hereOther ? otherFolder : levelsFolder).text);
    return exitDifferent;
  }
  // A file that went away between the look and the load is trouble, not a difference.
  LevelLoad otherLoad;
  LevelLoad levelsLoad;
  if (!loadFrom(otherFolder, name, otherMap, otherLoad, err) ||
      !loadFrom(levelsFolder, name, levelsMap, levelsLoad, err)) {
    std::fprintf(err, "levelmap: cannot open %s any more\n", name);
    return exitTrouble;
  }
  for (int r = 0; r < mapRows; ++r)
    for (int c = 0; c < mapColumns; ++c) {
      const bool otherHas = cellInFile(otherLoad.bytes, r, c);
      // Cells match when both files hold them with equal values or neither holds them; against a
      // 100-byte file, cell (row 0, column 50) starts at byte 100 and prints as ---- beside the
      // other value.
      if (otherHas == cellInFile(levelsLoad.bytes, r, c) &&
          (!otherHas || otherMap[r][c] == levelsMap[r][c]))
        continue;
      char otherText[5];
      char levelsText[5];
      formatCell(otherText, otherMap, otherLoad, r, c);
      formatCell(levelsText, levelsMap, levelsLoad, r, c);
      // Column comes before row, and otherFolder's value before levelsFolder's.
      std::fprintf(out, "%s %d %d %s %s\n", name, c, r, otherText, levelsText);
      status = exitDifferent;
    }
  return status;
}

}  // namespace

int diffLevels(const char* levelsFolder, const char* otherFolder, const LevelId* only,
               std::FILE* out, std::FILE* err) {
  // otherFolder is checked first, and the first folder that cannot be read stops the run before
  // any level is compared.
  for (const char* folder : {otherFolder, levelsFolder})
    if (const int error = levelFolderError(folder); error != 0) {
      std::fprintf(err, "levelmap: cannot read the folder %s: %s\n", shown(folder).text,
                   std::strerror(error));
      return exitTrouble;
    }
  int status = 0;
  if (only != nullptr) {
    status = diffOneLevel(levelsFolder, otherFolder, *only, true, out, err);
  } else {
    // Every episode and level in turn, 3 times 12 files, keeping the worst status.
    for (const char* episode = episodeCharacters; *episode != '\0'; ++episode)
      for (const char* level = levelCharacters; *level != '\0'; ++level)
        status = worse(
            status, diffOneLevel(levelsFolder, otherFolder, {*episode, *level}, false, out, err));
  }
  // Lines written to out may still sit in its buffer; only the flush shows whether they were
  // written, and errno then gives the reason.
  if (std::fflush(out) != 0) {
    std::fprintf(err, "levelmap: cannot write the differences: %s\n", std::strerror(errno));
    return exitTrouble;
  }
  return status;
}
