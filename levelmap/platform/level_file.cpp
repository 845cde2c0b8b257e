// Level files on a POSIX file system: read-only, byte by byte through a buffered stream.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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

// The C library's case-blind comparison follows the locale (a Turkish 'i' is not 'I'), and file
// names from DOS differ only in the ASCII letters.
char asciiLower(char ch) {
  return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch;
}

bool sameIgnoringAsciiCase(const char* a, const char* b) {
  for (; *a != '\0' && asciiLower(*a) == asciiLower(*b); ++a, ++b) {
  }
  return asciiLower(*a) == asciiLower(*b);
}

// Level files copied from DOS media often carry upper-case names, and DOS ignores case: when the
// exact name is missing, take the first name in the levels folder that differs only in case. A
// directory is no candidate, so that it hides no level; a regular file comes before a name that
// cannot be a level (a FIFO, a loop of links), which is taken only so that its reason is told.
bool findIgnoringCase(const char* name, char* found, std::size_t size) {
  DIR* directory = opendir(levelFolder);
  if (directory == nullptr) return false;
  bool any = false;
  bool foundRegular = false;
  while (const dirent* entry = readdir(directory)) {
    if (!sameIgnoringAsciiCase(entry->d_name, name)) continue;
    struct stat status;
    const bool known = fstatat(dirfd(directory), entry->d_name, &status, 0) == 0;
    if (!known && errno == ENOENT) continue;  // a link to nothing
    if (known && S_ISDIR(status.st_mode)) continue;
    const bool regular = known && S_ISREG(status.st_mode);
    if (any && (foundRegular && !regular)) continue;
    if (any && foundRegular == regular && std::strcmp(entry->d_name, found) >= 0) continue;
    std::snprintf(found, size, "%s", entry->d_name);
    any = true;
    foundRegular = regular;
  }
  closedir(directory);
  return any;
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
  if (levelFile.stream == nullptr && lookFurther && findIgnoringCase(name, other, sizeof other)) {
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
