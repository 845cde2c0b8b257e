// The exports' files on a POSIX file system: targets opened without waiting, and the temporary
// file that signal handlers remove if the program ends before it is renamed into place.
#include "export_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>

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

// A new file gets the modes any new file would get; a file replaced keeps its permissions, and
// its owner and group where the system allows (the set-user and set-group bits only with them).
void giveModes(int fd, const ExportTarget* replaced) {
  if (replaced == nullptr) {
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    return;
  }
  const bool ownerKept = fchown(fd, replaced->owner, replaced->group) == 0;
  const bool groupKept = ownerKept || fchown(fd, static_cast<uid_t>(-1), replaced->group) == 0;
  mode_t mode = replaced->mode & 07777;
  if (!ownerKept) mode &= ~static_cast<mode_t>(S_ISUID);
  if (!groupKept) mode &= ~static_cast<mode_t>(S_ISGID);
  fchmod(fd, mode);
}

std::FILE* streamOf(int fd, int& error) {
  std::FILE* out = fdopen(fd, "wb");
  if (out == nullptr) {
    error = errno;
    close(fd);
  }
  return out;
}

}  // namespace

int exportTargetStatus(const char* path, ExportTarget& target) {
  struct stat status;
  if (stat(path, &status) != 0) return errno;
  target.kind = S_ISREG(status.st_mode)    ? ExportTargetKind::regular
                : S_ISFIFO(status.st_mode) ? ExportTargetKind::fifo
                                           : ExportTargetKind::other;
  target.mode = status.st_mode & 07777;
  target.owner = status.st_uid;
  target.group = status.st_gid;
  return 0;
}

int exportResolvedPath(const char* path, char* resolved, std::size_t size) {
  char full[PATH_MAX];
  if (realpath(path, full) == nullptr) return errno;
  if (static_cast<std::size_t>(std::snprintf(resolved, size, "%s", full)) >= size)
    return ENAMETOOLONG;
  return 0;
}

int exportLinkTarget(const char* path, char* leadsTo, std::size_t size) {
  if (size == 0) return -1;
  const ssize_t length = readlink(path, leadsTo, size - 1);
  if (length < 0) return -1;
  leadsTo[length] = '\0';
  return static_cast<int>(length);
}

std::FILE* exportOpenInPlace(const char* path, int& error) {
  // Without O_NONBLOCK the open of a FIFO waits for a reader, for ever if none comes.
  const int fd = open(path, O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    error = errno;
    return nullptr;
  }
  const int flags = fcntl(fd, F_GETFL);
  if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    error = errno;
    close(fd);
    return nullptr;
  }
  return streamOf(fd, error);
}

std::FILE* exportTemporaryStart(const char* target, const ExportTarget* replaced, int& error) {
  const char* slash = std::strrchr(target, '/');
  const int folderLength = slash == nullptr ? 0 : static_cast<int>(slash - target + 1);
  // Short and of a fixed length, so that it fits wherever the target's own name fits.
  char name[PATH_MAX];
  if (static_cast<std::size_t>(std::snprintf(name, sizeof name, "%.*s.levelmap-XXXXXX",
                                             folderLength, target)) >= sizeof name) {
    error = ENAMETOOLONG;
    return nullptr;
  }
  catchEndingSignals();
  const sigset_t previous = blockEndingSignals();
  std::memcpy(temporaryPath, name, sizeof name);
  const int fd = mkstemp(temporaryPath);
  error = errno;
  temporaryExists = fd >= 0 ? 1 : 0;
  restoreSignals(previous);
  if (fd < 0) return nullptr;
  giveModes(fd, replaced);
  std::FILE* out = streamOf(fd, error);
  if (out == nullptr) exportTemporaryFinish(false, target);
  return out;
}

int exportFileSync(std::FILE* out) {
  if (std::fflush(out) != 0 || fsync(fileno(out)) != 0) return errno != 0 ? errno : EIO;
  return 0;
}

int exportFileClose(std::FILE* out) {
  errno = 0;
  if (std::fclose(out) == 0) return 0;
  return errno != 0 ? errno : EIO;
}

int exportTemporaryFinish(bool complete, const char* target) {
  const sigset_t previous = blockEndingSignals();
  const int reason = !complete || rename(temporaryPath, target) == 0 ? 0 : errno;
  if (!complete || reason != 0) unlink(temporaryPath);
  temporaryExists = 0;
  restoreSignals(previous);
  return reason;
}

int exportMakeFolder(const char* folder) {
  return mkdir(folder, 0777) == 0 || errno == EEXIST ? 0 : errno;
}

bool standardOutputIsTerminal() {
  return isatty(STDOUT_FILENO) == 1;
}
