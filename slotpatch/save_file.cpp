// The save file on disk: the name matched as DOS would, the reads, the backup and the safe
// write-back.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "ascii_case.h"
#include "platform.h"

namespace {

constexpr std::size_t pathSize = PATH_MAX + NAME_MAX + 2;

struct SaveFile {
  int fd;
  bool writing;
  char path[pathSize];  // the name as found on disk
  unsigned char buffer[512];
  int buffered;
  off_t offset;  // where buffer[0] goes
};

SaveFile saveFile{-1, false, {}, {}, 0, 0};

// Gives the name's last part, and its folder in folder.
const char* folderOf(const char* name, char (&folder)[PATH_MAX]) {
  const char* slash = std::strrchr(name, '/');
  if (slash == nullptr)
    std::snprintf(folder, sizeof folder, ".");
  else if (slash == name)
    std::snprintf(folder, sizeof folder, "/");
  else
    std::snprintf(folder, sizeof folder, "%.*s", static_cast<int>(slash - name), name);
  return slash == nullptr ? name : slash + 1;
}

// As on DOS, a name not found as typed is matched ignoring case in its folder; of several
// such names the first in byte order is taken, so the choice does not depend on the folder. Only
// regular files are candidates: a folder or a pipe of a matching name hides no save file. Gives 0
// with the name to open and what it names, or an errno value.
int matchName(const char* name, char (&path)[pathSize], struct stat& status) {
  if (stat(name, &status) == 0) {
    std::snprintf(path, sizeof path, "%s", name);
    return 0;
  }
  if (errno != ENOENT) return errno;
  char folder[PATH_MAX];
  const char* base = folderOf(name, folder);
  DIR* dir = opendir(folder);
  if (dir == nullptr) return ENOENT;
  char match[NAME_MAX + 1] = "";
  while (const dirent* entry = readdir(dir)) {
    struct stat candidate {};
    if (sameIgnoringAsciiCase(entry->d_name, base) &&
        (match[0] == '\0' || std::strcmp(entry->d_name, match) < 0) &&
        fstatat(dirfd(dir), entry->d_name, &candidate, 0) == 0 && S_ISREG(candidate.st_mode)) {
      std::snprintf(match, sizeof match, "%s", entry->d_name);
      status = candidate;
    }
  }
  closedir(dir);
  if (match[0] == '\0') return ENOENT;
  if (base == name)
    std::snprintf(path, sizeof path, "%s", match);
  else
    std::snprintf(path, sizeof path, "%s/%s", folder, match);
  return 0;
}

// Only a regular file is a save file. A file without any write permission is read-only even for
// root, as a DOS read-only file is.
int refusal(const struct stat& status) {
  if (S_ISDIR(status.st_mode)) return EISDIR;
  if (!S_ISREG(status.st_mode)) return EACCES;
  return (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 ? EACCES : 0;
}

// A pipe or a device is refused before it is opened, since opening one can block or disturb
// whoever else uses it; what was opened is checked again, as the name may have changed meanwhile
// (O_NONBLOCK keeps that open from blocking, and a regular file ignores it).
int openSaveFile(const char* name, bool forWriting) {
  int flags = O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK;
  char path[pathSize];
  struct stat status {};
  int fd = -1;
  int code = matchName(name, path, status);
  if (code == ENOENT && forWriting) {
    std::snprintf(path, sizeof path, "%s", name);
    fd = ::open(name, flags | O_CREAT, 0666);
  } else if (code != 0) {
    return code;
  } else if (int refused = refusal(status); refused != 0) {
    return refused;
  } else {
    fd = ::open(path, flags);
  }
  if (fd < 0) return errno;
  code = fstat(fd, &status) == 0 ? refusal(status) : errno;
  if (code != 0) {
    ::close(fd);
    return code;
  }
  saveFile.fd = fd;
  saveFile.writing = forWriting;
  std::memcpy(saveFile.path, path, sizeof path);
  saveFile.buffered = 0;
  saveFile.offset = 0;
  return 0;
}

ssize_t readAt(void* bytes, std::size_t size, off_t offset) {
  ssize_t result;
  do result = ::pread(saveFile.fd, bytes, size, offset);
  while (result < 0 && errno == EINTR);
  return result;
}

ssize_t writeAt(const void* bytes, std::size_t size, off_t offset) {
  ssize_t result;
  do result = ::pwrite(saveFile.fd, bytes, size, offset);
  while (result < 0 && errno == EINTR);
  return result;
}

// One write of the buffered bytes over the ones they replace: a process killed meanwhile leaves
// either all old bytes or all new ones, and nothing behind them is touched. After a short
// write the old bytes are put back, so a failure never leaves a half-written record.
int flushWrites() {
  if (saveFile.buffered == 0) return 0;
  unsigned char previous[sizeof saveFile.buffer];
  auto size = static_cast<std::size_t>(saveFile.buffered);
  ssize_t had = readAt(previous, size, saveFile.offset);
  if (had < 0) return errno;
  ssize_t written = writeAt(saveFile.buffer, size, saveFile.offset);
  if (written < 0) return errno;
  if (static_cast<std::size_t>(written) < size) {
    writeAt(previous, static_cast<std::size_t>(written < had ? written : had), saveFile.offset);
    // The roll-back is best effort: the short write is what is reported, whatever it gives.
    if (written > had && ftruncate(saveFile.fd, saveFile.offset + had) != 0)
      return platform::shortWrite;
    return platform::shortWrite;
  }
  saveFile.offset += written;
  saveFile.buffered = 0;
  return 0;
}

// The whole open save file into the descriptor to, from its first byte to its end.
int copySaveFile(int to) {
  unsigned char block[4096];
  for (off_t at = 0;;) {
    ssize_t got = readAt(block, sizeof block, at);
    if (got < 0) return errno;
    if (got == 0) return 0;
    for (ssize_t done = 0; done < got;) {
      ssize_t put = ::write(to, block + done, static_cast<std::size_t>(got - done));
      if (put < 0 && errno == EINTR) continue;
      if (put < 0) return errno;
      if (put == 0) return ENOSPC;
      done += put;
    }
    at += got;
  }
}

// So that the backup's name is on disk before the save file changes; a folder that cannot be
// synced (some file systems) still holds the name.
void syncFolderOf(const char* name) {
  char folder[PATH_MAX];
  folderOf(name, folder);
  int fd = ::open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  ::close(fd);
}

}  // namespace

namespace platform {

// The signals that end the program are held back meanwhile, so that none leaves the temporary
// file behind; only SIGKILL can.
int fileBackUp(char* backupName, int capacity) {
  char backup[pathSize + 1];
  char temporary[pathSize + 8];
  std::snprintf(backup, sizeof backup, "%s~", saveFile.path);
  std::snprintf(backupName, static_cast<std::size_t>(capacity), "%s", backup);
  std::snprintf(temporary, sizeof temporary, "%sXXXXXX", backup);
  struct stat status {};
  if (fstat(saveFile.fd, &status) != 0) return errno;
  sigset_t ending;
  sigset_t previous;
  sigemptyset(&ending);
  for (int signal : {SIGTERM, SIGHUP, SIGQUIT, SIGPIPE}) sigaddset(&ending, signal);
  sigprocmask(SIG_BLOCK, &ending, &previous);
  int code = 0;
  int fd = mkostemp(temporary, O_CLOEXEC);
  if (fd < 0) {
    code = errno;
  } else {
    code = copySaveFile(fd);
    if (code == 0 && fchmod(fd, status.st_mode & 07777) != 0) code = errno;
    if (code == 0 && fsync(fd) != 0 && errno != EINVAL) code = errno;
    if (::close(fd) != 0 && code == 0 && errno != EINTR) code = errno;
    if (code == 0 && std::rename(temporary, backup) != 0) code = errno;
    if (code != 0)
      unlink(temporary);
    else
      syncFolderOf(backup);
  }
  sigprocmask(SIG_SETMASK, &previous, nullptr);
  return code;
}

int fileOpenExisting(const char* name) {
  return openSaveFile(name, false);
}

int fileReadByte(unsigned char& byte) {
  ssize_t got;
  do got = ::read(saveFile.fd, &byte, 1);
  while (got < 0 && errno == EINTR);
  if (got < 0) return errno;
  return got == 0 ? endOfFile : 0;
}

int fileClose() {
  int code = saveFile.writing ? flushWrites() : 0;
  if (code == 0 && saveFile.writing && fsync(saveFile.fd) != 0 && errno != EINVAL) code = errno;
  // Linux releases the descriptor even when close reports EINTR.
  if (::close(saveFile.fd) != 0 && code == 0 && errno != EINTR) code = errno;
  saveFile.fd = -1;
  saveFile.writing = false;
  return code;
}

int fileOpenForWriting(const char* name) {
  return openSaveFile(name, true);
}

int fileWriteByte(unsigned char byte) {
  if (saveFile.buffered == static_cast<int>(sizeof saveFile.buffer)) {
    if (int code = flushWrites(); code != 0) return code;
  }
  saveFile.buffer[saveFile.buffered++] = byte;
  return 0;
}

}  // namespace platform
