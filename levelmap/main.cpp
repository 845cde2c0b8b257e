// The level map viewer: read the command line, then either export maps or run the viewer on the
// terminal and hand the terminal back.
#include <cerrno>
#include <clocale>
#include <cstdio>

#include "exit_status.h"
#include "export.h"
#include "level_diff.h"
#include "level_stats.h"
#include "options.h"
#include "platform.h"
#include "viewer.h"

namespace {

// As GNU programs word it, with the licence's own copyright line.
constexpr char versionText[] =
    "levelmap " LEVELMAP_VERSION "\n" LEVELMAP_COPYRIGHT
    "\n"
    "License MIT: see the file LICENSE <https://opensource.org/license/mit>.\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.\n";

Options options;
Viewer viewer;
std::uint8_t glyphInk[256];  // for the viewer's overview

}  // namespace

int main(int argc, char** argv) {
  openStandardDescriptors();
  std::setlocale(LC_ALL, "");
  char error[512];  // room for every option named as a possibility
  switch (parseOptions(argc, argv, options, error, sizeof error)) {
    case OptionsOutcome::help:
      // The help is longer than the stream's buffer: a write can fail before the last flush.
      errno = 0;
      printUsage(stdout);
      return standardOutputFlushed(std::ferror(stdout) ? errno : 0) ? exitSuccess : exitFailure;
    case OptionsOutcome::version:
      std::fputs(versionText, stdout);
      return standardOutputFlushed(0) ? exitSuccess : exitFailure;
    case OptionsOutcome::usage: std::fputs(error, stderr); return exitUsage;
    case OptionsOutcome::run: break;
  }
  const LevelId start = {options.episode, options.level};
  const ExportSettings settings = {.format = options.format,
                                   .fontFile = options.fontFile,
                                   .scale = options.scale,
                                   .levelsFolder = options.levelsFolder};
  if (options.exportFile != nullptr) return exportLevel(start, settings, options.exportFile);
  if (options.exportAllFolder != nullptr)
    return exportEveryLevel(settings, options.exportAllFolder);
  if (options.diffFolder != nullptr)
    return diffLevels(options.levelsFolder, options.diffFolder,
                      options.levelGiven ? &start : nullptr, stdout, stderr);
  if (options.stats)
    return levelStats(options.levelsFolder, options.levelGiven ? &start : nullptr, stdout, stderr);

  startViewer(viewer, {.follow = options.follow,
                       .inspect = options.inspect,
                       .compareFolder = options.compareFolder,
                       .levelsFolder = options.levelsFolder,
                       .mouse = options.mouse,
                       .glyphInk = consoleFontInk(glyphInk) ? glyphInk : nullptr,
                       .edit = options.edit,
                       .backup = !options.noBackup});
  chooseEpisode(viewer, start.episode);
  chooseLevel(viewer, start.level);
  consoleUsePcColours(options.palette == Palette::vga);
  consoleUseMouse(options.mouse);
  if (!consoleStart()) return exitFailure;
  runViewer(viewer);
  consoleEnd();
  reportUnopenedShownLevel(viewer);
  return 0;
}
