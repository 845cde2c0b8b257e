// Level files and the printer on a POSIX file system.
#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform.h"

namespace {

struct Files {
  std::FILE* levelFile;         // open only while a level loads
  bool levelFileEnded;          // the end or an error was met: every later read gives -1
  int printerFd;                // levelmap.prn, opened by the first printout, -1 until then
  unsigned char printerBuffer[16384];
  std::size_t printerBuffered;
};

Files files = {nullptr, false, -1, {}, 0};

constexpr const char* printerFileName = "levelmap.prn";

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
// exact name is missing, take the first name in the current directory that differs only in case.
bool findIgnoringCase(const char* name, char* found, std::size_t size) {
  DIR* directory = opendir(".");
  if (directory == nullptr) return false;
  bool any = false;
  while (const dirent* entry = readdir(directory)) {
    if (strcasecmp(entry->d_name, name) != 0) continue;
    if (any && std::strcmp(entry->d_name, found) >= 0) continue;
    std::snprintf(found, size, "%s", entry->d_name);
    any = true;
  }
  closedir(directory);
  return any;
}

bool writeAll(int fd, const unsigned char* bytes, std::size_t count) {
  while (count > 0) {
    const ssize_t written = write(fd, bytes, count);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes += written;
    count -= static_cast<std::size_t>(written);
  }
  return true;
}

}  // namespace

bool levelFileOpen(const char* name) {
  files.levelFileEnded = false;
  files.levelFile = openRegular(name);
  if (files.levelFile != nullptr) return true;
  char other[256];
  if (findIgnoringCase(name, other, sizeof other)) files.levelFile = openRegular(other);
  return files.levelFile != nullptr;
}

int levelFileReadByte() {
  if (files.levelFile == nullptr || files.levelFileEnded) return -1;
  const int byte = std::getc(files.levelFile);
  if (byte == EOF) files.levelFileEnded = true;
  return byte == EOF ? -1 : byte;
}

void levelFileClose() {
  if (files.levelFile != nullptr) std::fclose(files.levelFile);
  files.levelFile = nullptr;
}

void printerWrite(const void* bytes, std::size_t count) {
  const auto* from = static_cast<const unsigned char*>(bytes);
  while (count > 0) {
    if (files.printerBuffered == sizeof files.printerBuffer) printerFinish();
    std::size_t room = sizeof files.printerBuffer - files.printerBuffered;
    std::size_t part = count < room ? count : room;
    std::memcpy(files.printerBuffer + files.printerBuffered, from, part);
    files.printerBuffered += part;
    from += part;
    count -= part;
  }
}

// A printout that cannot be stored whole is taken back, so the file only ever holds whole
// printouts; like a printer that is not ready, the device then loses it and the next one tries again.
void printerFinish() {
  if (files.printerFd < 0)
    files.printerFd = open(printerFileName, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
  if (files.printerFd >= 0) {
    const off_t before = lseek(files.printerFd, 0, SEEK_END);
    if (!writeAll(files.printerFd, files.printerBuffer, files.printerBuffered) && before >= 0) {
      const int truncated = ftruncate(files.printerFd, before);
      static_cast<void>(truncated);  // nothing more can be done for this printout
    }
  }
  files.printerBuffered = 0;
}
