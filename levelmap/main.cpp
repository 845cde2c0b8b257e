// The level map viewer: read the command line, then either export maps or run the viewer on the
// terminal and hand the terminal back.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "export.h"
#include "html_export.h"
#include "level_map.h"
#include "options.h"
#include "platform.h"
#include "psf_font.h"
#include "viewer.h"

namespace {

constexpr int exitFailure = 1;
constexpr int exitUsage = 2;

Options options;
PcFont font;
PcFont defaultFont;
Gallery gallery;

void chooseEpisodeAndLevel(char episode, char level) {
  chooseEpisode(episode);
  chooseLevel(level);
}

// The folder as the user can find it again: absolute where the system can say so.
void describeFolder(char* text, std::size_t size) {
  char resolved[PATH_MAX];
  if (realpath(options.levelsFolder, resolved) != nullptr)
    std::snprintf(text, size, "%s", resolved);
  else
    std::snprintf(text, size, "%s", options.levelsFolder);
}

void reportMissingLevel() {
  char folder[PATH_MAX];
  describeFolder(folder, sizeof folder);
  std::fprintf(stderr, "levelmap: cannot open the level file %s in %s\n", viewer.levelFileName,
               folder);
}

// The font for a PNG: the one asked for, with the default font's glyphs where it has none.
bool loadFont() {
  char error[PATH_MAX + 128];
  const char* path = options.fontFile != nullptr ? options.fontFile : defaultFontPath;
  if (!loadPcFont(path, font, error, sizeof error)) {
    std::fprintf(stderr, "levelmap: %s\n", error);
    return false;
  }
  bool complete = true;
  for (const bool present : font.present) complete = complete && present;
  if (complete || options.fontFile == nullptr) return true;
  if (!loadPcFont(defaultFontPath, defaultFont, error, sizeof error)) {
    std::fprintf(stderr, "levelmap: %s (for the glyphs %s lacks)\n", error, path);
    return false;
  }
  fillMissingGlyphs(font, defaultFont);
  return true;
}

bool needsFont(ExportFormat format) {
  return format == ExportFormat::png || format == ExportFormat::html;
}

// What a page or picture says about the level just loaded.
ExportDetails exportDetails(const char* levelsFolderName) {
  return {options.scale, viewer.levelId, viewer.levelFileName, levelsFolderName, nullptr};
}

int exportOne() {
  const bool toStandardOutput = std::strcmp(options.exportFile, "-") == 0;
  if (toStandardOutput && options.format == ExportFormat::png && isatty(STDOUT_FILENO)) {
    std::fputs("levelmap: will not write a PNG picture to a terminal; redirect it to a file\n",
               stderr);
    return exitUsage;
  }
  chooseEpisodeAndLevel(options.episode, options.level);
  if (loadLevel() != 0) {
    reportMissingLevel();
    return exitFailure;
  }
  if (needsFont(options.format) && !loadFont()) return exitFailure;
  char folderName[PATH_MAX];
  folderBaseName(options.levelsFolder, folderName, sizeof folderName);
  const ExportDetails details = exportDetails(folderName);
  if (toStandardOutput) {
    if (writeMap(viewer.levelMap, options.format, font, stdout, details)) return 0;
    std::fprintf(stderr, "levelmap: cannot write to standard output: %s\n", std::strerror(errno));
    return exitFailure;
  }
  char error[PATH_MAX + 128];
  if (exportMapToFile(viewer.levelMap, options.format, font, options.exportFile, error,
                      sizeof error, details))
    return 0;
  std::fprintf(stderr, "levelmap: %s\n", error);
  return exitFailure;
}

int exportAll() {
  constexpr char episodes[] = "123";
  constexpr char levels[] = "123456789ABC";
  if (needsFont(options.format) && !loadFont()) return exitFailure;
  char folderName[PATH_MAX];
  folderBaseName(options.levelsFolder, folderName, sizeof folderName);
  const bool html = options.format == ExportFormat::html;
  int written = 0;
  for (const char episode : std::string_view(episodes))
    for (const char level : std::string_view(levels)) {
      chooseEpisodeAndLevel(episode, level);
      if (loadLevel() != 0) continue;
      // The folder is made only once there is something to put in it.
      if (written == 0 && mkdir(options.exportAllFolder, 0777) != 0 && errno != EEXIST) {
        std::fprintf(stderr, "levelmap: cannot make the folder %s: %s\n", options.exportAllFolder,
                     std::strerror(errno));
        return exitFailure;
      }
      char path[PATH_MAX];
      std::snprintf(path, sizeof path, "%s/%s%s", options.exportAllFolder, viewer.levelFileName,
                    formatExtension(options.format));
      char error[PATH_MAX + 128];
      ExportDetails details = exportDetails(folderName);
      if (html) details.gallery = &gallery;
      if (!exportMapToFile(viewer.levelMap, options.format, font, path, error, sizeof error,
                           details)) {
        std::fprintf(stderr, "levelmap: %s\n", error);
        return exitFailure;
      }
      std::printf("%s\n", path);
      ++written;
    }
  if (written > 0 && html) {
    char error[PATH_MAX + 128];
    const bool indexWritten =
        exportGalleryIndex(gallery, folderName, options.exportAllFolder, error, sizeof error);
    freeGallery(gallery);
    if (!indexWritten) {
      std::fprintf(stderr, "levelmap: %s\n", error);
      return exitFailure;
    }
    std::printf("%s/%s\n", options.exportAllFolder, galleryIndexName);
  }
  if (written > 0) return std::fflush(stdout) == 0 ? 0 : exitFailure;
  char folder[PATH_MAX];
  describeFolder(folder, sizeof folder);
  std::fprintf(stderr, "levelmap: no level files in %s\n", folder);
  return exitFailure;
}

}  // namespace

int main(int argc, char** argv) {
  openStandardDescriptors();
  std::setlocale(LC_ALL, "");
  char error[256];
  switch (parseOptions(argc, argv, options, error, sizeof error)) {
    case OptionsOutcome::help: std::fputs(usageText, stdout); return 0;
    case OptionsOutcome::version: std::puts("levelmap " LEVELMAP_VERSION); return 0;
    case OptionsOutcome::usage: std::fprintf(stderr, "%s\n", error); return exitUsage;
    case OptionsOutcome::run: break;
  }
  setLevelFolder(options.levelsFolder);
  if (options.exportFile != nullptr) return exportOne();
  if (options.exportAllFolder != nullptr) return exportAll();

  chooseEpisodeAndLevel(options.episode, options.level);
  consoleUsePcColours(options.palette == Palette::vga);
  if (!consoleStart()) return exitFailure;
  runViewer();
  consoleEnd();
  if (lastLevelFileMissing()) reportMissingLevel();
  return 0;
}
