// An export into a file, whole or not at all.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "export.h"

namespace {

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

bool exportMapToFile(const LevelMap& map, ExportFormat format, const PcFont& font, const char* path,
                     char* error, std::size_t errorSize, const ExportDetails& details) {
  const MapToWrite what = {map, format, font, details};
  return writeFileWhole(path, writeMapTo, &what, error, errorSize);
}

bool writeFileWhole(const char* path, bool (*write)(std::FILE* out, const void* context),
                    const void* context, char* error, std::size_t errorSize) {
  char temporary[PATH_MAX];
  const char* slash = std::strrchr(path, '/');
  const int folderLength = slash == nullptr ? 0 : static_cast<int>(slash - path + 1);
  const int length = std::snprintf(temporary, sizeof temporary, "%.*s.%s.XXXXXX", folderLength,
                                   path, slash == nullptr ? path : slash + 1);
  if (length < 0 || static_cast<std::size_t>(length) >= sizeof temporary) {
    std::snprintf(error, errorSize, "cannot write %s: the name is too long", path);
    return false;
  }
  const int fd = mkstemp(temporary);
  if (fd < 0) {
    std::snprintf(error, errorSize, "cannot write %s: %s", path, std::strerror(errno));
    return false;
  }
  // mkstemp makes the file private; an export gets the modes any new file would get.
  const mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  std::FILE* out = fdopen(fd, "wb");
  if (out == nullptr) {
    close(fd);
    unlink(temporary);
    std::snprintf(error, errorSize, "cannot write %s: %s", path, std::strerror(errno));
    return false;
  }
  errno = 0;
  bool written = write(out, context) && fsync(fd) == 0;
  const int writeErrno = errno;
  written = std::fclose(out) == 0 && written;
  if (!written || rename(temporary, path) != 0) {
    const int reason = written ? errno : (writeErrno != 0 ? writeErrno : EIO);
    unlink(temporary);
    std::snprintf(error, errorSize, "cannot write %s: %s", path, std::strerror(reason));
    return false;
  }
  return true;
}
