// Level files on a POSIX file system: read-only, byte by byte through a buffered stream.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "level_folders.h"
#include "platform.h"

namespace {

struct LevelFile {
  std::FILE* stream;  // open only while a level loads
  bool ended;         // the end or an error was met: every later read gives -1
};

LevelFile levelFile = {nullptr, false};
const char* levelFolder = ".";
int lastError = 0;

// Only a regular file counts: a directory or a device cannot hold a level, and a FIFO would block.
// nullptr with the reason in error.
std::FILE* openRegular(const char* name, int& error) {
  const int fd = open(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = errno;
    return nullptr;
  }
  struct stat status;
  const bool known = fstat(fd, &status) == 0;
  if (!known || !S_ISREG(status.st_mode)) {
    error = known ? levelFileNotRegular : errno;
    close(fd);
    return nullptr;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  std::FILE* file = fdopen(fd, "rb");
  error = file == nullptr ? errno : 0;
  if (file == nullptr) close(fd);
  return file;
}

}  // namespace

void setLevelFolder(const char* folder) {
  levelFolder = folder;
}

bool lastLevelFileMissing() {
  return lastError != 0;
}

int lastLevelFileError() {
  return lastError;
}

bool levelFileOpen(const char* name) {
  levelFile.ended = false;
  char path[PATH_MAX];
  std::snprintf(path, sizeof path, "%s/%s", levelFolder, name);
  levelFile.stream = openRegular(path, lastError);
  // Any other failure concerns the file of the exact name, or the folder: no other name helps.
  const bool lookFurther = lastError == ENOENT || lastError == levelFileNotRegular;
  char other[256];
  if (levelFile.stream == nullptr && lookFurther &&
      findIgnoringCase(levelFolder, name, other, sizeof other)) {
    std::snprintf(path, sizeof path, "%s/%s", levelFolder, other);
    levelFile.stream = openRegular(path, lastError);
  }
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
  const int error = lastError;
  char folder[PATH_MAX];
  describeFolder(folder, sizeof folder);
  std::fprintf(stderr, "levelmap: cannot open the level file %s in %s: %s\n", fileName, folder,
               error == levelFileNotRegular ? "not a regular file" : std::strerror(error));
}

void reportNoLevels() {
  char folder[PATH_MAX];
  describeFolder(folder, sizeof folder);
  std::fprintf(stderr, "levelmap: no level files in %s\n", folder);
}
