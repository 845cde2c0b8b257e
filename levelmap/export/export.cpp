// The export formats, and the runs that load levels and write them out.
#include "export.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

#include "exit_status.h"
#include "html_export.h"
#include "map_writers.h"
#include "platform.h"

namespace {

PcFont font;
PcFont defaultFont;
LevelMap exportedMap;
Gallery gallery;

bool writeScaledPng(const LevelMap& map, const PcFont& pcFont, const ExportDetails& details,
                    std::FILE* out) {
  return writePng(map, pcFont, out, details.scale);
}

bool writeTextOnly(const LevelMap& map, const PcFont&, const ExportDetails&, std::FILE* out) {
  return writeText(map, out);
}

bool writeColourTextOnly(const LevelMap& map, const PcFont&, const ExportDetails&, std::FILE* out) {
  return writeColourText(map, out);
}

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

}  // namespace

// clang-format off
const ExportFormatInfo exportFormats[] = {
    // format            name    kind                          font   binary scaled gallery
    {ExportFormat::png,  "png",  "PNG picture",                 true,  true,  true,  false,
     writeScaledPng},
    {ExportFormat::txt,  "txt",  "plain UTF-8 text",            false, false, false, false,
     writeTextOnly},
    {ExportFormat::ans,  "ans",  "UTF-8 text in 24-bit colour", false, false, false, false,
     writeColourTextOnly},
    {ExportFormat::html, "html", "self-contained web page",     true,  false, true,  true,
     writeHtmlPage},
};
// clang-format on
const int exportFormatCount = sizeof exportFormats / sizeof exportFormats[0];

const ExportFormatInfo* formatInfo(ExportFormat format) {
  for (const ExportFormatInfo& info : exportFormats)
    if (info.format == format) return &info;
  return nullptr;
}

ExportFormat formatNamed(const char* name) {
  for (const ExportFormatInfo& info : exportFormats)
    if (std::strcmp(info.name, name) == 0) return info.format;
  return ExportFormat::none;
}

ExportFormat formatOfName(const char* name) {
  const char* dot = std::strrchr(name, '.');
  const char* slash = std::strrchr(name, '/');
  if (dot == nullptr || (slash != nullptr && dot < slash)) return ExportFormat::none;
  return formatNamed(dot + 1);
}

void listFormats(const char* prefix, char* text, std::size_t size) {
  std::size_t used = 0;
  text[0] = '\0';
  for (int i = 0; i < exportFormatCount && used < size; ++i) {
    const char* separator = i == 0 ? "" : (i + 1 == exportFormatCount ? " or " : ", ");
    const int length =
        std::snprintf(text + used, size - used, "%s%s%s", separator, prefix, exportFormats[i].name);
    if (length < 0) return;
    used += static_cast<std::size_t>(length);
  }
}

bool writeMap(const LevelMap& map, ExportFormat format, const PcFont& pcFont, std::FILE* out,
              const ExportDetails& details) {
  const ExportFormatInfo* info = formatInfo(format);
  return info != nullptr && info->write(map, pcFont, details, out);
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
  if (toStandardOutput && info->binary && isatty(STDOUT_FILENO)) {
    std::fprintf(stderr, "levelmap: will not write a %s to a terminal; redirect it to a file\n",
                 info->kind);
    return exitUsage;
  }
  char fileName[levelFileNameSize];
  nameLevelFile(level, fileName);
  if (const LevelLoad load = loadLevel(settings.levelsFolder, fileName, exportedMap);
      !load.opened) {
    reportUnopenedLevel(settings.levelsFolder, fileName, load.error);
    return exitFailure;
  }
  if (info->needsFont && !loadFont(settings.fontFile)) return exitFailure;
  char folderName[PATH_MAX];
  folderBaseName(settings.levelsFolder, folderName, sizeof folderName);
  const ExportDetails details = {settings.scale, level, fileName, folderName, nullptr};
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

// The index page of the levels written so far, for the formats that have one.
int finishGallery(const ExportFormatInfo& info, const char* folderName, const char* folder) {
  if (!info.gallery) return 0;
  char error[PATH_MAX + 128];
  const bool written = exportGalleryIndex(gallery, folderName, folder, error, sizeof error);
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
  int written = 0;
  bool failed = false;
  int listError = 0;
  for (const char* episode = episodeCharacters; *episode != '\0'; ++episode)
    for (const char* level = levelCharacters; *level != '\0'; ++level) {
      const LevelId id = {*episode, *level};
      char fileName[levelFileNameSize];
      nameLevelFile(id, fileName);
      const LevelLoad load = loadLevel(settings.levelsFolder, fileName, exportedMap);
      if (!load.opened) {
        // Only a level that is not there is left out; one that is there but unreadable is told.
        if (load.error == ENOENT) continue;
        reportUnopenedLevel(settings.levelsFolder, fileName, load.error);
        failed = true;
        continue;
      }
      // The folder is made only once there is something to put in it.
      if (written == 0 && mkdir(folder, 0777) != 0 && errno != EEXIST) {
        std::fprintf(stderr, "levelmap: cannot make the folder %s: %s\n", folder,
                     std::strerror(errno));
        return exitFailure;
      }
      char path[PATH_MAX];
      std::snprintf(path, sizeof path, "%s/%s.%s", folder, fileName, info->name);
      char error[PATH_MAX + 128];
      const ExportDetails details = {settings.scale, id, fileName, folderName,
                                     info->gallery ? &gallery : nullptr};
      if (!exportMapToFile(exportedMap, settings.format, font, path, error, sizeof error,
                           details)) {
        std::fprintf(stderr, "levelmap: %s\n", error);
        freeGallery(gallery);
        return exitFailure;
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
