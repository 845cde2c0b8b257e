// The viewer's start, the choice of the shown level and its loads: afresh, followed after a
// change of its file, and beside the compared copy.
#include "viewer.h"

#include <cstring>

#include "finding.h"

void markDifferences(Viewer& viewer) {
  viewer.differing = 0;
  for (int r = 0; r < mapRows; ++r)
    for (int c = 0; c < mapColumns; ++c) {
      CellMarks& marks = viewer.marks[r][c];
      const bool differs =
          viewer.comparedFound && viewer.levelMap[r][c] != viewer.comparedMap[r][c];
      marks = static_cast<CellMarks>(differs ? marks | markDiffers : marks & ~markDiffers);
      viewer.differing += differs;
    }
}

namespace {

void clearChangeMarks(Viewer& viewer) {
  clearMarks(viewer.marks, markChanged);
  viewer.anyChanged = false;
}

}  // namespace

void startViewer(Viewer& viewer, const ViewerOptions& options) {
  viewer = {};
  nameLevelFile(viewer.levelId, viewer.levelFileName);
  viewer.options = options;
  viewer.infoRowLive =
      options.follow || options.inspect || options.compareFolder != nullptr || options.edit;
  if (options.follow) wakeOn(&levelWatchWakeSource);
}

void chooseEpisode(Viewer& viewer, char episode) {
  viewer.levelId.episode = episode;
  viewer.levelFileName[episodeCharacterIndex] = episode;
}

void chooseLevel(Viewer& viewer, char level) {
  viewer.levelId.level = level;
  viewer.levelFileName[levelCharacterIndex] = level;
}

LevelLoad loadShownLevel(Viewer& viewer) {
  const ViewerOptions& options = viewer.options;
  if (options.compareFolder != nullptr)
    viewer.comparedFound =
        loadLevel(options.compareFolder, viewer.levelFileName, viewer.comparedMap).opened;
  // Watched before the load, so that no save between the two goes unseen.
  if (options.follow) viewer.watch = followLevelFile(options.levelsFolder, viewer.levelFileName);
  viewer.shownLoad = loadLevel(options.levelsFolder, viewer.levelFileName, viewer.levelMap);
  const bool opened = viewer.shownLoad.opened;
  if (opened) resetView(viewer.mapView);
  if (viewer.anyChanged) clearChangeMarks(viewer);
  // Another level's cells are no answer to the search made in this one.
  clearMarks(viewer.marks, markMatch);
  viewer.searched = false;
  viewer.mapFromFile = opened;
  viewer.mapBytes = viewer.shownLoad.bytes;
  viewer.waitingForFile = options.follow && !opened;
  markDifferences(viewer);
  startEdits(viewer);
  return viewer.shownLoad;
}

void reloadFollowedLevel(Viewer& viewer) {
  viewer.shownLoad =
      loadLevel(viewer.options.levelsFolder, viewer.levelFileName, viewer.reloadedMap);
  if (!viewer.shownLoad.opened) {
    viewer.waitingForFile = true;
    return;
  }
  viewer.waitingForFile = false;
  viewer.mapBytes = viewer.shownLoad.bytes;
  if (!viewer.mapFromFile) {
    // Nothing stood for the level but its zero stand-in: it shows as a level loaded afresh.
    resetView(viewer.mapView);
    viewer.mapFromFile = true;
  } else {
    for (int r = 0; r < mapRows; ++r)
      for (int c = 0; c < mapColumns; ++c)
        if (viewer.reloadedMap[r][c] != viewer.levelMap[r][c]) {
          viewer.marks[r][c] |= markChanged;
          viewer.anyChanged = true;
        }
  }
  std::memcpy(viewer.levelMap, viewer.reloadedMap, sizeof viewer.levelMap);
  markDifferences(viewer);
  if (viewer.searched)
    markMatches(viewer.levelMap, viewer.marks, viewer.searchedValue, viewer.searchedKind);
  followedFileLoaded(viewer);
}

void runViewer(Viewer& viewer) {
  setUpScreen();
  loadShownLevel(viewer);
  drawWindow(viewer);
  commandLoop(viewer);
}

void reportUnopenedShownLevel(const Viewer& viewer) {
  if (!viewer.shownLoad.opened)
    reportUnopenedLevel(viewer.options.levelsFolder, viewer.levelFileName, viewer.shownLoad.error);
}
