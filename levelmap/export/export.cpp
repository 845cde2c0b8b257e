// The runs behind -o and --export-all: they load levels, write them out in a format of the table,
// and for the web pages add the gallery's index.
#include "export.h"

#include <cerrno>
#include <climits>
#include <cstring>

#include "exit_status.h"
#include "export_files.h"
#include "html_gallery.h"
#include "platform.h"

namespace {

PcFont font;
PcFont defaultFont;
LevelMap exportedMap;
LevelFileCopy exportedFile;
Gallery gallery;

// The font for a picture: the one asked for, with the default font's glyphs where it has none.
bool loadFont(const char* fontFile) {
  char error[PATH_MAX + 128];
  const char* path = fontFile != nullptr ? fontFile : defaultFontPath;
  if (!loadPcFont(path, font, error, sizeof error)) {
    std::fprintf(stderr, "levelmap: %s\n", error);
    return false;
  }
  bool complete = true;
  for (const bool present : font.present) complete = complete && present;
  if (complete || fontFile == nullptr) return true;
  if (!loadPcFont(defaultFontPath, defaultFont, error, sizeof error)) {
    std::fprintf(stderr, "levelmap: %s (for the glyphs %s lacks)\n", error, path);
    return false;
  }
  fillMissingGlyphs(font, defaultFont);
  return true;
}

// What an export of the level just loaded says about it.
ExportDetails detailsOf(const ExportSettings& settings, LevelId level, const char* fileName,
                        const char* folderName) {
  ExportDetails details;
  details.scale = settings.scale;
  details.level = level;
  details.levelFileName = fileName;
  details.levelsFolderName = folderName;
  details.file = &exportedFile;
  return details;
}

}  // namespace

void folderBaseName(const char* folder, char* name, std::size_t size) {
  char resolved[PATH_MAX];
  const char* full = exportResolvedPath(folder, resolved, sizeof resolved) == 0 ? resolved : folder;
  std::size_t end = std::strlen(full);
  while (end > 1 && full[end - 1] == '/') --end;
  std::size_t start = end;
  while (start > 0 && full[start - 1] != '/') --start;
  if (start == end && end > 0) start = end - 1;  // the root, "/"
  std::snprintf(name, size, "%.*s", static_cast<int>(end - start), full + start);
}

bool standardOutputFlushed(int earlierError) {
  errno = 0;
  const bool flushed = std::fflush(stdout) == 0 && !std::ferror(stdout);
  if (flushed && earlierError == 0) return true;
  const int reason = earlierError != 0 ? earlierError : (errno != 0 ? errno : EIO);
  std::fprintf(stderr, "levelmap: write error: %s\n", std::strerror(reason));
  return false;
}

int exportLevel(LevelId level, const ExportSettings& settings, const char* target) {
  const ExportFormatInfo* info = formatInfo(settings.format);
  if (info == nullptr) return exitUsage;
  const bool toStandardOutput = std::strcmp(target, "-") == 0;
  if (toStandardOutput && info->binary && standardOutputIsTerminal()) {
    std::fprintf(stderr, "levelmap: will not write a %s to a terminal; redirect it to a file\n",
                 info->kind);
    return exitUsage;
  }
  char fileName[levelFileNameSize];
  nameLevelFile(level, fileName);
  if (const LevelLoad load = loadLevel(settings.levelsFolder, fileName, exportedMap, &exportedFile);
      !load.opened) {
    reportUnopenedLevel(settings.levelsFolder, fileName, load.error);
    return exitFailure;
  } else {
    tellShortLevel(stderr, settings.levelsFolder, fileName, load);
  }
  if (info->needsFont && !loadFont(settings.fontFile)) return exitFailure;
  char folderName[PATH_MAX];
  folderBaseName(settings.levelsFolder, folderName, sizeof folderName);
  const ExportDetails details = detailsOf(settings, level, fileName, folderName);
  if (toStandardOutput) {
    errno = 0;
    const bool written = info->write(exportedMap, font, details, stdout);
    return standardOutputFlushed(written ? 0 : (errno != 0 ? errno : EIO)) ? 0 : exitFailure;
  }
  char error[PATH_MAX + 128];
  if (exportMapToFile(exportedMap, settings.format, font, target, error, sizeof error, details))
    return 0;
  std::fprintf(stderr, "levelmap: %s\n", error);
  return exitFailure;
}

namespace {

struct IndexToWrite {
  const Gallery& gallery;
  const char* levelsFolderName;
};

bool writeIndexTo(std::FILE* out, const void* context) {
  const auto& what = *static_cast<const IndexToWrite*>(context);
  return writeGalleryIndex(what.gallery, what.levelsFolderName, out);
}

// Writes folder/index.html whole or not at all; false with a one-line reason in error.
bool exportGalleryIndex(const char* levelsFolderName, const char* folder, char* error,
                        std::size_t errorSize) {
  char path[PATH_MAX];
  const int length = std::snprintf(path, sizeof path, "%s/%s", folder, galleryIndexName);
  if (length < 0 || static_cast<std::size_t>(length) >= sizeof path) {
    std::snprintf(error, errorSize, "cannot write %s/%s: the name is too long", folder,
                  galleryIndexName);
    return false;
  }
  const IndexToWrite what = {gallery, levelsFolderName};
  return writeExportFile(path, writeIndexTo, &what, error, errorSize);
}

// The levels whose file is in the folder, in the order they are exported: the pages a gallery's
// page can lead to. How many there are.
int findPresentLevels(const char* folder, LevelId (&levels)[galleryCapacity]) {
  int count = 0;
  for (const char* episode = episodeCharacters; *episode != '\0'; ++episode)
    for (const char* level = levelCharacters; *level != '\0'; ++level) {
      const LevelId id = {*episode, *level};
      char fileName[levelFileNameSize];
      nameLevelFile(id, fileName);
      int error = 0;
      if (count < galleryCapacity &&
          levelFilePresence(folder, fileName, error) == LevelFilePresence::present)
        levels[count++] = id;
    }
  return count;
}

// The present level step places from level (-1 the one before, 1 the one after), if any.
const LevelId* neighbour(LevelId level, int step, const LevelId* levels, int count) {
  for (int i = 0; i < count; ++i)
    if (levels[i].episode == level.episode && levels[i].level == level.level)
      return i + step >= 0 && i + step < count ? &levels[i + step] : nullptr;
  return nullptr;
}

// The index page of the levels written so far, for the formats that have one.
int finishGallery(const ExportFormatInfo& info, const char* folderName, const char* folder) {
  if (!info.gallery) return 0;
  char error[PATH_MAX + 128];
  const bool written = exportGalleryIndex(folderName, folder, error, sizeof error);
  freeGallery(gallery);
  if (!written) {
    std::fprintf(stderr, "levelmap: %s\n", error);
    return exitFailure;
  }
  std::printf("%s/%s\n", folder, galleryIndexName);
  return 0;
}

}  // namespace

int exportEveryLevel(const ExportSettings& settings, const char* folder) {
  const ExportFormatInfo* info = formatInfo(settings.format);
  if (info == nullptr) return exitUsage;
  if (info->needsFont && !loadFont(settings.fontFile)) return exitFailure;
  char folderName[PATH_MAX];
  folderBaseName(settings.levelsFolder, folderName, sizeof folderName);
  LevelId presentLevels[galleryCapacity];
  const int presentCount =
      info->gallery ? findPresentLevels(settings.levelsFolder, presentLevels) : 0;
  int written = 0;
  bool failed = false;
  int listError = 0;
  for (const char* episode = episodeCharacters; *episode != '\0'; ++episode)
    for (const char* level = levelCharacters; *level != '\0'; ++level) {
      const LevelId id = {*episode, *level};
      char fileName[levelFileNameSize];
      nameLevelFile(id, fileName);
      const LevelLoad load = loadLevel(settings.levelsFolder, fileName, exportedMap, &exportedFile);
      if (!load.opened) {
        // Only a level that is not there is left out; one that is there but unreadable is told.
        if (load.error == ENOENT) continue;
        reportUnopenedLevel(settings.levelsFolder, fileName, load.error);
        failed = true;
        continue;
      }
      tellShortLevel(stderr, settings.levelsFolder, fileName, load);
      // The folder is made only once there is something to put in it.
      const int folderError = written == 0 ? exportMakeFolder(folder) : 0;
      if (folderError != 0) {
        std::fprintf(stderr, "levelmap: cannot make the folder %s: %s\n", folder,
                     std::strerror(folderError));
        return exitFailure;
      }
      char path[PATH_MAX];
      std::snprintf(path, sizeof path, "%s/%s.%s", folder, fileName, info->name);
      char error[PATH_MAX + 128];
      ExportDetails details = detailsOf(settings, id, fileName, folderName);
      if (info->gallery) {
        details.gallery = &gallery;
        details.previousLevel = neighbour(id, -1, presentLevels, presentCount);
        details.nextLevel = neighbour(id, 1, presentLevels, presentCount);
      }
      const int kept = gallery.count;
      if (!exportMapToFile(exportedMap, settings.format, font, path, error, sizeof error,
                           details)) {
        // The others are still written; the index leads only to pages that are there.
        std::fprintf(stderr, "levelmap: %s\n", error);
        if (gallery.count > kept) dropLastFromGallery(gallery);
        failed = true;
        continue;
      }
      if (std::printf("%s\n", path) < 0 && listError == 0) listError = errno != 0 ? errno : EIO;
      ++written;
    }
  if (written == 0 && !failed) {
    reportNoLevels(settings.levelsFolder);
    return exitFailure;
  }
  if (written > 0 && finishGallery(*info, folderName, folder) != 0) failed = true;
  const bool listed = standardOutputFlushed(listError);
  return failed || !listed ? exitFailure : 0;
}
