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
#include "visible_name.h"

namespace {

struct LevelFile {
  std::FILE* stream;  // open only while a level loads
  bool ended;         // the end or an error was met: every later read gives -1
};

LevelFile levelFile = {nullptr, false};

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

bool levelFileOpen(const char* folder, const char* name, int& error) {
  levelFile.ended = false;
  char path[PATH_MAX];
  std::snprintf(path, sizeof path, "%s/%s", folder, name);
  levelFile.stream = openRegular(path, error);
  // Any other failure concerns the file of the exact name, or the folder: no other name helps.
  const bool lookFurther = error == ENOENT || error == levelFileNotRegular;
  char other[256];
  if (levelFile.stream == nullptr && lookFurther &&
      findIgnoringCase(folder, name, other, sizeof other)) {
    std::snprintf(path, sizeof path, "%s/%s", folder, other);
    levelFile.stream = openRegular(path, error);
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
void describeFolder(const char* folder, char* text, std::size_t size) {
  char resolved[PATH_MAX];
  visibleName(realpath(folder, resolved) != nullptr ? resolved : folder, text, size);
}

}  // namespace

void reportUnopenedLevel(const char* folder, const char* fileName, int error) {
  char described[4 * PATH_MAX];
  describeFolder(folder, described, sizeof described);
  std::fprintf(stderr, "levelmap: cannot open the level file %s in %s: %s\n", fileName, described,
               levelFileErrorText(error));
}

void reportNoLevels(const char* folder) {
  char described[4 * PATH_MAX];
  describeFolder(folder, described, sizeof described);
  std::fprintf(stderr, "levelmap: no level files in %s\n", described);
}
