// The printer: the file levelmap.prn in the current directory, which takes whole printouts.
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <initializer_list>

#include "clock.h"
#include "platform.h"

namespace {

struct Printer {
  int fd;        // levelmap.prn, opened by the first printout, -1 until then
  bool regular;  // a plain file, which can be locked and rolled back
  unsigned char buffer[16384];
  std::size_t buffered;
  int error;  // why a part of this printout, sent when the buffer was full, was lost; 0 if none
};

Printer printer = {-1, false, {}, 0, 0};

constexpr const char* printerFileName = "levelmap.prn";
// How long a device that takes nothing (a FIFO whose reader stalls), or another viewer's lock, may
// hold a printout up before it is lost, as a printer that is not ready times out.
constexpr int notReadyMilliseconds = 2000;

std::int64_t millisecondsNow() {
  return monotonicNanoseconds() / nanosecondsPerMillisecond;
}

// Written without blocking: a full FIFO is waited on, but not for ever and not past a signal,
// which the viewer must answer. False with errno saying why.
bool writeAll(int fd, const unsigned char* bytes, std::size_t count) {
  std::int64_t lastProgress = millisecondsNow();
  while (count > 0) {
    const ssize_t written = write(fd, bytes, count);
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && errno == EAGAIN) {
      const std::int64_t left = lastProgress + notReadyMilliseconds - millisecondsNow();
      pollfd device = {fd, POLLOUT, 0};
      if (left <= 0 || poll(&device, 1, static_cast<int>(left)) <= 0) {
        errno = ETIMEDOUT;
        return false;
      }
      continue;
    }
    if (written == 0) errno = EIO;
    if (written <= 0) return false;
    bytes += written;
    count -= static_cast<std::size_t>(written);
    lastProgress = millisecondsNow();
  }
  return true;
}

// Another viewer printing into the same file holds the lock only for one append.
bool lockExclusive(int fd) {
  const std::int64_t end = millisecondsNow() + notReadyMilliseconds;
  while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno != EWOULDBLOCK && errno != EINTR) return false;
    if (millisecondsNow() >= end) {
      errno = ETIMEDOUT;
      return false;
    }
    const timespec pause = {0, 10'000'000};
    nanosleep(&pause, nullptr);
  }
  return true;
}

// The file is let go once its name leads elsewhere (removed, renamed, replaced), so that the next
// printout goes where the name says.
void dropIfRenamed() {
  if (printer.fd < 0) return;
  struct stat named;
  struct stat held;
  if (stat(printerFileName, &named) == 0 && fstat(printer.fd, &held) == 0 &&
      named.st_dev == held.st_dev && named.st_ino == held.st_ino)
    return;
  close(printer.fd);
  printer.fd = -1;
}

// Non-blocking, so that a FIFO without a reader refuses at once instead of waiting for one.
void openPrinter() {
  printer.fd = open(printerFileName,
                    O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0666);
  struct stat status;
  if (printer.fd >= 0 && fstat(printer.fd, &status) != 0) {
    close(printer.fd);
    printer.fd = -1;
  }
  printer.regular = printer.fd >= 0 && S_ISREG(status.st_mode);
}

// Appends the buffer, taking back whatever part of it a failed write left in a plain file; false
// with errno saying why.
bool append() {
  if (!printer.regular) return writeAll(printer.fd, printer.buffer, printer.buffered);
  if (!lockExclusive(printer.fd)) return false;
  const off_t before = lseek(printer.fd, 0, SEEK_END);
  bool stored = writeAll(printer.fd, printer.buffer, printer.buffered);
  const int why = errno;
  if (!stored && before >= 0) {
    const int truncated = ftruncate(printer.fd, before);
    static_cast<void>(truncated);  // nothing more can be done for this printout
  }
  flock(printer.fd, LOCK_UN);
  errno = why;
  return stored;
}

int flush();

}  // namespace

void printerWrite(const void* bytes, std::size_t count) {
  const auto* from = static_cast<const unsigned char*>(bytes);
  while (count > 0) {
    if (printer.buffered == sizeof printer.buffer) {
      const int error = flush();
      if (printer.error == 0) printer.error = error;
    }
    std::size_t room = sizeof printer.buffer - printer.buffered;
    std::size_t part = count < room ? count : room;
    std::memcpy(printer.buffer + printer.buffered, from, part);
    printer.buffered += part;
    from += part;
    count -= part;
  }
}

// A printout that cannot be stored whole is taken back, so the file only ever holds whole
// printouts; like a printer that is not ready, the device then loses it and the next one tries
// again, on a fresh open. A FIFO whose reader left and a file size limit would end the process by a
// signal with the terminal unusable: both are held back here and their write fails instead.
int printerFinish() {
  const int error = flush();
  const int first = printer.error != 0 ? printer.error : error;
  printer.error = 0;
  return first;
}

namespace {

// Sends the buffer: 0 when it got to the device, else why not.
int flush() {
  sigset_t faults;
  sigemptyset(&faults);
  sigaddset(&faults, SIGPIPE);
  sigaddset(&faults, SIGXFSZ);
  sigset_t previous;
  sigprocmask(SIG_BLOCK, &faults, &previous);
  dropIfRenamed();
  if (printer.fd < 0) openPrinter();
  int error = printer.fd < 0 ? errno : 0;
  if (printer.fd >= 0 && !append()) {
    error = errno;
    close(printer.fd);
    printer.fd = -1;
  }
  printer.buffered = 0;
  // Discards what the failed writes raised; a signal that was already blocked is not ours to take.
  sigset_t pending;
  sigpending(&pending);
  for (const int fault : {SIGPIPE, SIGXFSZ}) {
    if (sigismember(&previous, fault) || !sigismember(&pending, fault)) continue;
    sigset_t one;
    sigemptyset(&one);
    sigaddset(&one, fault);
    const timespec now = {0, 0};
    sigtimedwait(&one, nullptr, &now);
  }
  sigprocmask(SIG_SETMASK, &previous, nullptr);
  return error;
}

}  // namespace
