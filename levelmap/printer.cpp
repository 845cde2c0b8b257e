// The printer: the file levelmap.prn in the current directory, which takes whole printouts.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform.h"

namespace {

struct Printer {
  int fd;  // levelmap.prn, opened by the first printout, -1 until then
  unsigned char buffer[16384];
  std::size_t buffered;
};

Printer printer = {-1, {}, 0};

constexpr const char* printerFileName = "levelmap.prn";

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

void printerWrite(const void* bytes, std::size_t count) {
  const auto* from = static_cast<const unsigned char*>(bytes);
  while (count > 0) {
    if (printer.buffered == sizeof printer.buffer) printerFinish();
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
// again.
void printerFinish() {
  if (printer.fd < 0)
    printer.fd = open(printerFileName, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
  if (printer.fd >= 0) {
    const off_t before = lseek(printer.fd, 0, SEEK_END);
    if (!writeAll(printer.fd, printer.buffer, printer.buffered) && before >= 0) {
      const int truncated = ftruncate(printer.fd, before);
      static_cast<void>(truncated);  // nothing more can be done for this printout
    }
  }
  printer.buffered = 0;
}
