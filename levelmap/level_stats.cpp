// The cell counts of the levels of a folder, through the platform's level files.
#include "level_stats.h"

#include <cerrno>
#include <cstring>

#include "cell_counts.h"
#include "exit_status.h"
#include "level_map.h"
#include "platform.h"

namespace {

// Shared by every statsOfLevel call; counts has room for 11,520 entries, one per cell, the most
// distinct values a level can hold.
LevelMap statsMap;
CellCount counts[mapRows * mapColumns];

int statsOfLevel(const char* folder, LevelId id, bool asked, std::FILE* out, std::FILE* err) {
  char name[levelFileNameSize];
  nameLevelFile(id, name);
  int error = 0;
  const LevelFilePresence presence = levelFilePresence(folder, name, error);
  // A missing file is skipped in the sweep over all levels and is trouble only for the one level
  // asked for.
  if (presence == LevelFilePresence::missing) {
    if (!asked) return 0;
    std::fprintf(err, "levelmap: no level file %s in %s\n", name, folder);
    return exitTrouble;
  }
  // An unreadable file is not loaded; LevelLoad{} has opened false, so the branch below tells the
  // error from the presence check rather than load.error.
  const LevelLoad load =
      presence == LevelFilePresence::present ? loadLevel(folder, name, statsMap) : LevelLoad{};
  if (!load.opened) {
    std::fprintf(err, "levelmap: cannot read %s in %s: %s\n", name, folder,
                 levelFileErrorText(presence == LevelFilePresence::present ? load.error : error));
    return exitTrouble;
  }
  // Each line is the file name, a value in four hex digits and its count, for the distinct values
  // countCellValues gives back.
  const int distinct = countCellValues(statsMap, load.bytes, counts);
  for (int i = 0; i < distinct; ++i)
    std::fprintf(out, "%s %04X %d\n", name, counts[i].value, counts[i].count);
  return 0;
}

}  // namespace

int levelStats(const char* levelsFolder, const LevelId* only, std::FILE* out, std::FILE* err) {
  if (const int error = levelFolderError(levelsFolder); error != 0) {
    std::fprintf(err, "levelmap: cannot read the folder %s: %s\n", levelsFolder,
                 std::strerror(error));
    return exitTrouble;
  }
  int status = 0;
  if (only != nullptr) {
    status = statsOfLevel(levelsFolder, *only, true, out, err);
  } else {
    // One failing level marks the run as trouble, but every other level is still counted.
    for (const char* episode = episodeCharacters; *episode != '\0'; ++episode)
      for (const char* level = levelCharacters; *level != '\0'; ++level)
        if (statsOfLevel(levelsFolder, {*episode, *level}, false, out, err) != 0)
          status = exitTrouble;
  }
  if (std::fflush(out) != 0) {
    std::fprintf(err, "levelmap: cannot write the counts: %s\n", std::strerror(errno));
    return exitTrouble;
  }
  return status;
}
