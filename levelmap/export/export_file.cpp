// An export into a file: which way what stands at the path is written, and the one-line reason
// when it cannot be; the files themselves are reached through export_files.h.
#include "export_file.h"

#include <cerrno>
#include <climits>
#include <cstring>

#include "export_files.h"

namespace {

bool fail(char* error, std::size_t errorSize, const char* path, int reason) {
  std::snprintf(error, errorSize, "cannot write %s: %s", path, std::strerror(reason));
  return false;
}

// Where a path that names nothing yet leads once its symbolic links are followed: the file a
// link to nothing would make. 0, or the error number (ELOOP for a loop).
int followLinks(const char* path, char (&resolved)[PATH_MAX]) {
  if (static_cast<std::size_t>(std::snprintf(resolved, sizeof resolved, "%s", path)) >=
      sizeof resolved)
    return ENAMETOOLONG;
  for (int hop = 0; hop < 40; ++hop) {
    char link[PATH_MAX];
    // Not a link: this is the name; any error comes from the write.
    if (exportLinkTarget(resolved, link, sizeof link) < 0) return 0;
    const char* slash = std::strrchr(resolved, '/');
    const int folderLength =
        link[0] == '/' || slash == nullptr ? 0 : static_cast<int>(slash - resolved + 1);
    char next[PATH_MAX];
    if (static_cast<std::size_t>(std::snprintf(next, sizeof next, "%.*s%s", folderLength, resolved,
                                               link)) >= sizeof next)
      return ENAMETOOLONG;
    std::memcpy(resolved, next, sizeof next);
  }
  return ELOOP;
}

// A device, a FIFO, a terminal or a socket is written as it is: no temporary file, no rename.
bool writeInPlace(FileWriter write, const void* context, const char* path, ExportTargetKind kind,
                  char* error, std::size_t errorSize) {
  int reason = 0;
  std::FILE* out = exportOpenInPlace(path, reason);
  if (out == nullptr && reason == ENXIO && kind == ExportTargetKind::fifo) {
    std::snprintf(error, errorSize, "cannot write %s: a FIFO that nothing reads", path);
    return false;
  }
  if (out == nullptr) return fail(error, errorSize, path, reason);
  errno = 0;
  const bool written = write(out, context);
  const int writeErrno = errno;
  const int closeErrno = exportFileClose(out);
  if (written && closeErrno == 0) return true;
  reason = writeErrno != 0 ? writeErrno : closeErrno;
  return fail(error, errorSize, path, reason != 0 ? reason : EIO);
}

// A new or a replaced regular file: whole or not at all, through a temporary file in its folder.
bool replaceWhole(FileWriter write, const void* context, const char* path, const char* target,
                  const ExportTarget* replaced, char* error, std::size_t errorSize) {
  int reason = 0;
  std::FILE* out = exportTemporaryStart(target, replaced, reason);
  if (out == nullptr) return fail(error, errorSize, path, reason);
  errno = 0;
  bool written = write(out, context);
  reason = written ? exportFileSync(out) : errno;
  const int closeErrno = exportFileClose(out);
  written = written && reason == 0 && closeErrno == 0;
  if (reason == 0) reason = closeErrno;
  const int renameErrno = exportTemporaryFinish(written, target);
  if (written && renameErrno == 0) return true;
  if (written) reason = renameErrno;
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
  ExportTarget status{};
  const int statusError = exportTargetStatus(path, status);
  if (statusError == 0) {
    if (status.kind != ExportTargetKind::regular)
      return writeInPlace(write, context, path, status.kind, error, errorSize);
    // The file a link leads to is replaced, and the link kept.
    char target[PATH_MAX];
    const int resolveError = exportResolvedPath(path, target, sizeof target);
    if (resolveError != 0) return fail(error, errorSize, path, resolveError);
    return replaceWhole(write, context, path, target, &status, error, errorSize);
  }
  if (statusError != ENOENT) return fail(error, errorSize, path, statusError);
  char target[PATH_MAX];
  const int linkError = followLinks(path, target);
  if (linkError != 0) return fail(error, errorSize, path, linkError);
  return replaceWhole(write, context, path, target, nullptr, error, errorSize);
}

bool exportMapToFile(const LevelMap& map, ExportFormat format, const PcFont& font, const char* path,
                     char* error, std::size_t errorSize, const ExportDetails& details) {
  const MapToWrite what = {map, format, font, details};
  return writeExportFile(path, writeMapTo, &what, error, errorSize);
}
