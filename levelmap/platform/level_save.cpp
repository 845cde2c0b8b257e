// Writing a level file whole: a new file beside the old one, flushed, then renamed over it, so
// that the level on disk is at every moment either the old file or the new one. The same writer
// keeps the backup NAME~ and, on the way out, the unsaved edits as NAME.unsaved.
#include "level_save.h"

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

namespace {

// A new file's mode as open would give it.
mode_t currentUmask() {
  const mode_t mask = umask(0);
  umask(mask);
  return mask;
}

struct Failure {
  int error;
  const char* step;
};

bool fail(Failure& failure, const char* step) {
  failure = {errno, step};
  return false;
}

bool writeAll(int fd, const std::uint8_t* bytes, std::size_t count) {
  while (count > 0) {
    const ssize_t written = write(fd, bytes, count);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      if (written == 0) errno = EIO;
      return false;
    }
    bytes += written;
    count -= static_cast<std::size_t>(written);
  }
  return true;
}

// The bytes of from, from offset to its end; false with errno set.
bool copyTail(int from, off_t offset, int to) {
  std::uint8_t buffer[16384];
  for (;;) {
    const ssize_t got = pread(from, buffer, sizeof buffer, offset);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) return true;
    if (!writeAll(to, buffer, static_cast<std::size_t>(got))) return false;
    offset += got;
  }
}

// The folder's entry for the rename is on the disk too. Some file systems cannot flush a folder;
// the rename stands whatever this gives, so its failure changes nothing that could be told.
void syncFolderOf(const char* path) {
  char folder[PATH_MAX];
  std::snprintf(folder, sizeof folder, "%s", path);
  char* slash = std::strrchr(folder, '/');
  if (slash == nullptr)
    std::snprintf(folder, sizeof folder, ".");
  else if (slash == folder)
    slash[1] = '\0';
  else
    *slash = '\0';
  const int fd = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

// Puts head and then the bytes of tailFd from tailFrom (-1: none) in place of target, with the
// mode and owner of like (nullptr: a new file's own).
bool replaceFile(const char* target, const std::uint8_t* head, std::size_t headCount, int tailFd,
                 off_t tailFrom, const struct stat* like, Failure& failure) {
  char temporary[PATH_MAX];
  const char* slash = std::strrchr(target, '/');
  const int folderLength = slash == nullptr ? 0 : static_cast<int>(slash - target + 1);
  const char* base = slash == nullptr ? target : slash + 1;
  if (std::snprintf(temporary, sizeof temporary, "%.*s.%s.XXXXXX", folderLength, target, base) >=
      static_cast<int>(sizeof temporary)) {
    errno = ENAMETOOLONG;
    return fail(failure, "cannot make a new file");
  }
  const int fd = mkostemp(temporary, O_CLOEXEC);
  if (fd < 0) return fail(failure, "cannot make a new file in the folder");
  const char* step = nullptr;
  if (!writeAll(fd, head, headCount) || (tailFd >= 0 && !copyTail(tailFd, tailFrom, fd)))
    step = "cannot write the new file";
  else if (like != nullptr && fchown(fd, like->st_uid, like->st_gid) != 0)
    step = "cannot give the new file the level's owner";
  else if (fchmod(fd, like != nullptr ? like->st_mode & 07777 : 0666 & ~currentUmask()) != 0)
    step = "cannot give the new file the level's mode";
  else if (fsync(fd) != 0)
    step = "cannot flush the new file to the disk";
  if (step == nullptr && close(fd) != 0)
    step = "cannot write the new file";
  else if (step != nullptr) {
    const int error = errno;
    close(fd);
    errno = error;
  }
  if (step == nullptr && rename(temporary, target) != 0) step = "cannot rename the new file";
  if (step != nullptr) {
    const int error = errno;
    unlink(temporary);
    errno = error;
    return fail(failure, step);
  }
  syncFolderOf(target);
  return true;
}

// Whether the open file holds what was loaded.
bool holdsLoaded(int fd, const struct stat& status, const LevelSave& save) {
  const off_t expected = save.loadedBytes;
  if (save.loadedBytes < save.mapBytes ? status.st_size != expected : status.st_size < expected)
    return false;
  std::uint8_t bytes[maxMapBytes];
  const auto count = static_cast<std::size_t>(save.loadedBytes);
  if (count > sizeof bytes) return false;
  std::size_t got = 0;
  while (got < count) {
    const ssize_t n = pread(fd, bytes + got, count - got, static_cast<off_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    got += static_cast<std::size_t>(n);
  }
  return std::memcmp(bytes, save.loaded, count) == 0;
}

struct Unsaved {
  const char* folder;
  const char* name;
  const std::uint8_t* map;
  std::size_t count;
};
Unsaved unsaved = {nullptr, nullptr, nullptr, 0};

}  // namespace

LevelSaveResult saveLevelFile(const char* folder, const char* name, const LevelSave& save) {
  char path[PATH_MAX];
  struct stat status {};
  const bool found = findLevelFile(folder, name, path, sizeof path, status);
  if (found != save.loadedOpened && !save.overwrite)
    return {LevelSaveOutcome::changedOnDisk, 0, nullptr};
  // A link is followed: the file it points to is replaced, and the link stays as it is.
  char target[PATH_MAX];
  if (found && realpath(path, target) == nullptr)
    return {LevelSaveOutcome::failed, errno, "cannot find where the level file is"};
  if (!found) std::snprintf(target, sizeof target, "%s", path);
  int old = -1;
  if (found) {
    old = open(target, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (old < 0 || fstat(old, &status) != 0) {
      const int error = errno;
      if (old >= 0) close(old);
      return {LevelSaveOutcome::failed, error, "cannot read the level file"};
    }
    if (!save.overwrite && !holdsLoaded(old, status, save)) {
      close(old);
      return {LevelSaveOutcome::changedOnDisk, 0, nullptr};
    }
  }
  Failure failure = {0, nullptr};
  bool done = true;
  if (found && save.backup) {
    char backup[PATH_MAX + 1];
    std::snprintf(backup, sizeof backup, "%s~", path);
    done = replaceFile(backup, nullptr, 0, old, 0, &status, failure);
    if (!done) failure.step = "cannot keep the file as NAME~";
  }
  if (done)
    done = replaceFile(target, save.map, static_cast<std::size_t>(save.mapBytes), old,
                       save.mapBytes, found ? &status : nullptr, failure);
  if (old >= 0) close(old);
  if (!done) return {LevelSaveOutcome::failed, failure.error, failure.step};
  return {LevelSaveOutcome::saved, 0, nullptr};
}

void keepUnsavedOnExit(const char* folder, const char* name, const std::uint8_t* map,
                       std::size_t count) {
  unsaved = {folder, name, map, count};
}

void writeUnsavedEdits() {
  if (unsaved.map == nullptr) return;
  char path[PATH_MAX];
  struct stat status {};
  const bool found = findLevelFile(unsaved.folder, unsaved.name, path, sizeof path, status);
  char target[PATH_MAX + 16];
  std::snprintf(target, sizeof target, "%s.unsaved", path);
  Failure failure = {0, nullptr};
  char shown[PATH_MAX];
  if (replaceFile(target, unsaved.map, unsaved.count, -1, 0, found ? &status : nullptr, failure))
    // Where the user can find it again, whatever the folder was called.
    std::fprintf(stderr, "levelmap: the unsaved edits of %s are in %s\n", unsaved.name,
                 realpath(target, shown) != nullptr ? shown : target);
  else
    std::fprintf(stderr, "levelmap: the unsaved edits of %s are lost: %s %s: %s\n", unsaved.name,
                 failure.step, target, std::strerror(failure.error));
  unsaved.map = nullptr;
}
