// Level files looked up in any folder: the watch's polling and the comparison of two folders
// find them by the same rule as the loader (exact name first, then one differing only in case).
#include "level_folders.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform.h"

bool findLevelFile(const char* folder, const char* name, char* path, std::size_t size,
                   struct stat& status) {
  std::snprintf(path, size, "%s/%s", folder, name);
  if (stat(path, &status) == 0 && S_ISREG(status.st_mode)) return true;
  DIR* directory = opendir(folder);
  if (directory == nullptr) return false;
  char found[256] = "";
  struct stat foundStatus = {};
  while (const dirent* entry = readdir(directory)) {
    if (strcasecmp(entry->d_name, name) != 0) continue;
    if (found[0] != '\0' && std::strcmp(entry->d_name, found) >= 0) continue;
    struct stat entryStatus;
    if (fstatat(dirfd(directory), entry->d_name, &entryStatus, 0) != 0 ||
        !S_ISREG(entryStatus.st_mode))
      continue;
    std::snprintf(found, sizeof found, "%s", entry->d_name);
    foundStatus = entryStatus;
  }
  closedir(directory);
  if (found[0] == '\0') {
    std::snprintf(path, size, "%s/%s", folder, name);
    return false;
  }
  std::snprintf(path, size, "%s/%s", folder, found);
  status = foundStatus;
  return true;
}

int levelFolderError(const char* folder) {
  DIR* directory = opendir(folder);
  if (directory == nullptr) return errno;
  closedir(directory);
  return 0;
}

LevelFilePresence levelFilePresence(const char* folder, const char* name, int& error) {
  error = 0;
  char path[4096];
  struct stat status;
  if (!findLevelFile(folder, name, path, sizeof path, status)) return LevelFilePresence::missing;
  const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = errno;
    return LevelFilePresence::unreadable;
  }
  close(fd);
  return LevelFilePresence::present;
}
