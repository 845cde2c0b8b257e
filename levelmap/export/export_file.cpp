// An export into a file: what stands at the path is written into or replaced, never put aside.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "export.h"

namespace {

// The temporary file of the export under way, for the signal handlers; set and cleared only while
// the signals are blocked, so a handler never sees half of it.
char temporaryPath[PATH_MAX];
volatile std::sig_atomic_t temporaryExists = 0;

constexpr int endingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};

// The handler is reset to the default on entry (SA_RESETHAND): the signal raised again ends the
// program as it would have, once the handler returns and unblocks it.
void removeTemporaryAndEnd(int signalNumber) {
  if (temporaryExists != 0) unlink(temporaryPath);
  raise(signalNumber);
}

sigset_t endingSignalSet() {
  sigset_t set;
  sigemptyset(&set);
  for (const int signalNumber : endingSignals) sigaddset(&set, signalNumber);
  return set;
}

sigset_t blockEndingSignals() {
  const sigset_t set = endingSignalSet();
  sigset_t previous;
  sigprocmask(SIG_BLOCK, &set, &previous);
  return previous;
}

// A signal that was ignored when the program started (nohup) stays ignored.
void catchEndingSignals() {
  static bool caught = false;
  if (caught) return;
  caught = true;
  for (const int signalNumber : endingSignals) {
    struct sigaction action {};
    sigaction(signalNumber, nullptr, &action);
    if (action.sa_handler == SIG_IGN) continue;
    action = {};
    action.sa_handler = removeTemporaryAndEnd;
    action.sa_flags = SA_RESETHAND;
    action.sa_mask = endingSignalSet();
    sigaction(signalNumber, &action, nullptr);
  }
}

void restoreSignals(const sigset_t& previous) {
  sigprocmask(SIG_SETMASK, &previous, nullptr);
}

bool fail(char* error, std::size_t errorSize, const char* path, int reason) {
  std::snprintf(error, errorSize, "cannot write %s: %s", path, std::strerror(reason));
  return false;
}

// Where a path that names nothing yet leads once its symbolic links are followed: the file a
// link to nothing would make. False with errno set (ELOOP for a loop).
bool followLinks(const char* path, char (&resolved)[PATH_MAX]) {
  if (static_cast<std::size_t>(std::snprintf(resolved, sizeof resolved, "%s", path)) >=
      sizeof resolved) {
    errno = ENAMETOOLONG;
    return false;
  }
  for (int hop = 0; hop < 40; ++hop) {
    char link[PATH_MAX];
    const ssize_t length = readlink(resolved, link, sizeof link - 1);
    if (length < 0) return true;  // not a link: this is the name; any error comes from the write
    link[length] = '\0';
    const char* slash = std::strrchr(resolved, '/');
    const int folderLength =
        link[0] == '/' || slash == nullptr ? 0 : static_cast<int>(slash - resolved + 1);
    char next[PATH_MAX];
    if (static_cast<std::size_t>(std::snprintf(next, sizeof next, "%.*s%s", folderLength, resolved,
                                               link)) >= sizeof next) {
      errno = ENAMETOOLONG;
      return false;
    }
    std::memcpy(resolved, next, sizeof next);
  }
  errno = ELOOP;
  return false;
}

// A device, a FIFO, a terminal or a socket is written as it is: no temporary file, no rename.
bool writeInPlace(FileWriter write, const void* context, const char* path, char* error,
                  std::size_t errorSize) {
  const int fd = open(path, O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return fail(error, errorSize, path, errno);
  std::FILE* out = fdopen(fd, "wb");
  if (out == nullptr) {
    const int reason = errno;
    close(fd);
    return fail(error, errorSize, path, reason);
  }
  errno = 0;
  bool written = write(out, context);
  const int writeErrno = errno;
  written = std::fclose(out) == 0 && written;
  if (written) return true;
  const int reason = writeErrno != 0 ? writeErrno : errno;
  return fail(error, errorSize, path, reason != 0 ? reason : EIO);
}

// The temporary file beside target, made while the signals that end the program are blocked so
// that their handler knows it; its descriptor, or -1 with errno set.
int makeTemporary(const char* target) {
  const char* slash = std::strrchr(target, '/');
  const int folderLength = slash == nullptr ? 0 : static_cast<int>(slash - target + 1);
  // Short and of a fixed length, so that it fits wherever the target's own name fits.
  char name[PATH_MAX];
  if (static_cast<std::size_t>(std::snprintf(name, sizeof name, "%.*s.levelmap-XXXXXX",
                                             folderLength, target)) >= sizeof name) {
    errno = ENAMETOOLONG;
    return -1;
  }
  catchEndingSignals();
  const sigset_t previous = blockEndingSignals();
  std::memcpy(temporaryPath, name, sizeof name);
  const int fd = mkstemp(temporaryPath);
  const int reason = errno;
  temporaryExists = fd >= 0 ? 1 : 0;
  restoreSignals(previous);
  errno = reason;
  return fd;
}

// Renamed onto target when complete, else removed; either way no longer the handlers' to remove.
bool finishTemporary(bool complete, const char* target) {
  const sigset_t previous = blockEndingSignals();
  const bool renamed = complete && rename(temporaryPath, target) == 0;
  const int reason = errno;
  if (!renamed) unlink(temporaryPath);
  temporaryExists = 0;
  restoreSignals(previous);
  errno = reason;
  return renamed;
}

// A new file gets the modes any new file would get; a file replaced keeps its permissions, and
// its owner and group where the system allows (the set-user and set-group bits only with them).
void giveModes(int fd, const struct stat* replaced) {
  if (replaced == nullptr) {
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    return;
  }
  const bool ownerKept = fchown(fd, replaced->st_uid, replaced->st_gid) == 0;
  const bool groupKept = ownerKept || fchown(fd, static_cast<uid_t>(-1), replaced->st_gid) == 0;
  mode_t mode = replaced->st_mode & 07777;
  if (!ownerKept) mode &= ~static_cast<mode_t>(S_ISUID);
  if (!groupKept) mode &= ~static_cast<mode_t>(S_ISGID);
  fchmod(fd, mode);
}

// A new or a replaced regular file: whole or not at all, through a temporary file in its folder.
bool replaceWhole(FileWriter write, const void* context, const char* path, const char* target,
                  const struct stat* replaced, char* error, std::size_t errorSize) {
  const int fd = makeTemporary(target);
  if (fd < 0) return fail(error, errorSize, path, errno);
  giveModes(fd, replaced);
  std::FILE* out = fdopen(fd, "wb");
  if (out == nullptr) {
    const int reason = errno;
    close(fd);
    finishTemporary(false, target);
    return fail(error, errorSize, path, reason);
  }
  errno = 0;
  bool written = write(out, context) && fsync(fd) == 0;
  const int writeErrno = errno;
  written = std::fclose(out) == 0 && written;
  const int closeErrno = errno;
  if (finishTemporary(written, target)) return true;
  const int reason = written ? errno : (writeErrno != 0 ? writeErrno : closeErrno);
  return fail(error, errorSize, path, reason != 0 ? reason : EIO);
}

struct MapToWrite {
  const LevelMap& map;
  ExportFormat format;
  const PcFont& font;
  const ExportDetails& details;
};

bool writeMapTo(std::FILE* out, const void* context) {
  const auto& what = *static_cast<const MapToWrite*>(context);
  return writeMap(what.map, what.format, what.font, out, what.details);
}

}  // namespace

bool writeExportFile(const char* path, FileWriter write, const void* context, char* error,
                     std::size_t errorSize) {
  struct stat status;
  if (stat(path, &status) == 0) {
    if (!S_ISREG(status.st_mode)) return writeInPlace(write, context, path, error, errorSize);
    // The file a link leads to is replaced, and the link kept.
    char target[PATH_MAX];
    if (realpath(path, target) == nullptr) return fail(error, errorSize, path, errno);
    return replaceWhole(write, context, path, target, &status, error, errorSize);
  }
  if (errno != ENOENT) return fail(error, errorSize, path, errno);
  char target[PATH_MAX];
  if (!followLinks(path, target)) return fail(error, errorSize, path, errno);
  return replaceWhole(write, context, path, target, nullptr, error, errorSize);
}

bool exportMapToFile(const LevelMap& map, ExportFormat format, const PcFont& font, const char* path,
                     char* error, std::size_t errorSize, const ExportDetails& details) {
  const MapToWrite what = {map, format, font, details};
  return writeExportFile(path, writeMapTo, &what, error, errorSize);
}
