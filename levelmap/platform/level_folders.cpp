// Level files looked up in any folder by one rule, exact name first, then one differing only in
// the case of ASCII letters: the loader, the watch and the comparison of two folders all use it.
#include "level_folders.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform.h"

namespace {

char asciiLower(char ch) {
  return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch;
}

}  // namespace

bool sameIgnoringAsciiCase(const char* a, const char* b) {
  for (; *a != '\0' && asciiLower(*a) == asciiLower(*b); ++a, ++b) {
  }
  return asciiLower(*a) == asciiLower(*b);
}

bool findIgnoringCase(const char* folder, const char* name, char* found, std::size_t size) {
  DIR* directory = opendir(folder);
  if (directory == nullptr) return false;
  bool any = false;
  bool foundRegular = false;
  while (const dirent* entry = readdir(directory)) {
    if (!sameIgnoringAsciiCase(entry->d_name, name)) continue;
    struct stat status;
    const bool known = fstatat(dirfd(directory), entry->d_name, &status, 0) == 0;
    if (!known && errno == ENOENT) continue;  // a link to nothing
    if (known && S_ISDIR(status.st_mode)) continue;
    const bool regular = known && S_ISREG(status.st_mode);
    if (any && (foundRegular && !regular)) continue;
    if (any && foundRegular == regular && std::strcmp(entry->d_name, found) >= 0) continue;
    std::snprintf(found, size, "%s", entry->d_name);
    any = true;
    foundRegular = regular;
  }
  closedir(directory);
  return any;
}

bool findLevelFile(const char* folder, const char* name, char* path, std::size_t size,
                   struct stat& status) {
  std::snprintf(path, size, "%s/%s", folder, name);
  if (stat(path, &status) == 0 && S_ISREG(status.st_mode)) return true;
  char found[256];
  // The best candidate is a regular file whenever there is one.
  if (findIgnoringCase(folder, name, found, sizeof found)) {
    std::snprintf(path, size, "%s/%s", folder, found);
    if (stat(path, &status) == 0 && S_ISREG(status.st_mode)) return true;
  }
  std::snprintf(path, size, "%s/%s", folder, name);
  return false;
}

int levelFolderError(const char* folder) {
  DIR* directory = opendir(folder);
  if (directory == nullptr) return errno;
  closedir(directory);
  return 0;
}

// As the loader takes it: a name that is there but is no regular file, or cannot be opened, is
// unreadable, not missing.
LevelFilePresence levelFilePresence(const char* folder, const char* name, int& error) {
  error = 0;
  if (levelFileOpen(folder, name, error)) {
    levelFileClose();
    return LevelFilePresence::present;
  }
  return error == ENOENT ? LevelFilePresence::missing : LevelFilePresence::unreadable;
}
