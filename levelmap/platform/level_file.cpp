// Level files on a POSIX file system: read-only, byte by byte through a buffered stream.
#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform.h"

namespace {

struct LevelFile {
  std::FILE* stream;  // open only while a level loads
  bool ended;         // the end or an error was met: every later read gives -1
};

LevelFile levelFile = {nullptr, false};
const char* levelFolder = ".";
bool lastOpenFailed = false;

// Only a regular file counts: a directory or a device cannot hold a level, and a FIFO would block.
std::FILE* openRegular(const char* name) {
  const int fd = open(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat status;
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    close(fd);
    return nullptr;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  std::FILE* file = fdopen(fd, "rb");
  if (file == nullptr) close(fd);
  return file;
}

// Level files copied from DOS media often carry upper-case names, and DOS ignores case: when the
// exact name is missing, take the first name in the levels folder that differs only in case.
// Only a regular file is a candidate, so that a directory of that name hides no level.
bool findIgnoringCase(const char* name, char* found, std::size_t size) {
  DIR* directory = opendir(levelFolder);
  if (directory == nullptr) return false;
  bool any = false;
  while (const dirent* entry = readdir(directory)) {
    if (strcasecmp(entry->d_name, name) != 0) continue;
    if (any && std::strcmp(entry->d_name, found) >= 0) continue;
    struct stat status;
    if (fstatat(dirfd(directory), entry->d_name, &status, 0) != 0 || !S_ISREG(status.st_mode))
      continue;
    std::snprintf(found, size, "%s", entry->d_name);
    any = true;
  }
  closedir(directory);
  return any;
}

}  // namespace

void setLevelFolder(const char* folder) {
  levelFolder = folder;
}

bool lastLevelFileMissing() {
  return lastOpenFailed;
}

bool levelFileOpen(const char* name) {
  levelFile.ended = false;
  char path[PATH_MAX];
  std::snprintf(path, sizeof path, "%s/%s", levelFolder, name);
  levelFile.stream = openRegular(path);
  char other[256];
  if (levelFile.stream == nullptr && findIgnoringCase(name, other, sizeof other)) {
    std::snprintf(path, sizeof path, "%s/%s", levelFolder, other);
    levelFile.stream = openRegular(path);
  }
  lastOpenFailed = levelFile.stream == nullptr;
  return levelFile.stream != nullptr;
}

int levelFileReadByte() {
  if (levelFile.stream == nullptr || levelFile.ended) return -1;
  const int byte = std::getc(levelFile.stream);
  if (byte == EOF) levelFile.ended = true;
  return byte == EOF ? -1 : byte;
}

void levelFileClose() {
  if (levelFile.stream != nullptr) std::fclose(levelFile.stream);
  levelFile.stream = nullptr;
}

namespace {

// The folder as the user can find it again: absolute where the system can say so.
void describeFolder(char* text, std::size_t size) {
  char resolved[PATH_MAX];
  if (realpath(levelFolder, resolved) != nullptr)
    std::snprintf(text, size, "%s", resolved);
  else
    std::snprintf(text, size, "%s", levelFolder);
}

}  // namespace

void reportUnopenedLevel(const char* fileName) {
  char folder[PATH_MAX];
  describeFolder(folder, sizeof folder);
  std::fprintf(stderr, "levelmap: cannot open the level file %s in %s\n", fileName, folder);
}

void reportNoLevels() {
  char folder[PATH_MAX];
  describeFolder(folder, sizeof folder);
  std::fprintf(stderr, "levelmap: no level files in %s\n", folder);
}
