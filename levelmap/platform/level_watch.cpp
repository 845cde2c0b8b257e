// Following the shown level's file. inotify on the levels folder sees every way of saving: a
// write and close, a rename over the file, a truncation and rewrite, a removal and a new file. A
// close or a rename ends a save, so the file is read at once; other changes (a writer that keeps
// the file open, a removal that a new file may follow at once) are read once the file has been
// quiet for a while. A level file that is a link into another folder is watched in that folder
// too, and where the links lead is looked at every second, so that a folder link pointed
// elsewhere is followed. Without inotify the file's size, time and identity are looked at every
// second.
//
// LEVELMAP_TEST_NO_INOTIFY=1 in the environment makes the watch poll as if inotify were missing;
// it is a switch for the tests.
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "clock.h"
#include "level_folders.h"
#include "platform.h"

namespace {

constexpr std::int64_t quietNanoseconds = 200'000'000;
constexpr std::int64_t pollNanoseconds = 1'000'000'000;

// What polling compares; present false while the file is missing.
struct FileLook {
  bool present;
  dev_t device;
  ino_t inode;
  off_t size;
  timespec modified;
  timespec changed;
};

// Where the followed file really is: the levels folder and the file with every link resolved
// ("" for what does not resolve). A link into another folder, or a folder link pointed elsewhere,
// changes it without any event in the folder that is watched.
struct Place {
  char folder[PATH_MAX];
  char file[PATH_MAX];
};

struct Watch {
  bool active;
  LevelWatch mode;
  int descriptor;  // the inotify instance, -1 without
  int folderWatch;
  int targetWatch;  // the folder a linked level file really is in, -1 when it is the same
  char folder[PATH_MAX];
  char fileName[256];
  char targetName[256];        // the linked file's own name in that folder
  std::int64_t quietDeadline;  // -1: nothing waits for quiet
  std::int64_t nextPoll;       // polling: the next look; events: the next look at the place
  FileLook look;
  Place place;
  bool news;
};

Watch watch = {false, LevelWatch::events, -1, -1, -1, "", "", "", -1, 0, {}, {}, false};

Place placeOfFile() {
  Place place = {"", ""};
  if (realpath(watch.folder, place.folder) == nullptr) place.folder[0] = '\0';
  char path[PATH_MAX + 256];
  struct stat status;
  if (findLevelFile(watch.folder, watch.fileName, path, sizeof path, status) &&
      realpath(path, place.file) == nullptr)
    place.file[0] = '\0';
  return place;
}

bool samePlace(const Place& a, const Place& b) {
  return std::strcmp(a.folder, b.folder) == 0 && std::strcmp(a.file, b.file) == 0;
}

FileLook lookAtFile() {
  char path[PATH_MAX + 256];
  struct stat status;
  if (!findLevelFile(watch.folder, watch.fileName, path, sizeof path, status)) return {};
  return {true, status.st_dev, status.st_ino, status.st_size, status.st_mtim, status.st_ctim};
}

bool sameTime(const timespec& a, const timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

bool sameLook(const FileLook& a, const FileLook& b) {
  if (a.present != b.present) return false;
  return !a.present || (a.device == b.device && a.inode == b.inode && a.size == b.size &&
                        sameTime(a.modified, b.modified) && sameTime(a.changed, b.changed));
}

void stopEvents() {
  if (watch.descriptor >= 0) close(watch.descriptor);
  watch.descriptor = -1;
  watch.folderWatch = -1;
  watch.targetWatch = -1;
}

void startPolling(std::int64_t now) {
  stopEvents();
  watch.mode = LevelWatch::polling;
  watch.look = lookAtFile();
  watch.nextPoll = now + pollNanoseconds;
}

bool startEvents() {
  const char* off = std::getenv("LEVELMAP_TEST_NO_INOTIFY");
  if (off != nullptr && std::strcmp(off, "1") == 0) return false;
  watch.descriptor = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (watch.descriptor < 0) return false;
  constexpr std::uint32_t mask = IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_CREATE |
                                 IN_DELETE | IN_MODIFY | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF |
                                 IN_ONLYDIR;
  watch.folderWatch = inotify_add_watch(watch.descriptor, watch.folder, mask);
  if (watch.folderWatch < 0) {
    stopEvents();
    return false;
  }
  // A level file that is a link into another folder is saved there: that folder is watched too.
  watch.place = placeOfFile();
  char* slash = std::strrchr(watch.place.file, '/');
  if (slash != nullptr) {
    char targetFolder[PATH_MAX];
    std::snprintf(targetFolder, sizeof targetFolder, "%.*s",
                  static_cast<int>(slash - watch.place.file), watch.place.file);
    if (std::strcmp(targetFolder, watch.place.folder) != 0) {
      std::snprintf(watch.targetName, sizeof watch.targetName, "%s", slash + 1);
      watch.targetWatch =
          inotify_add_watch(watch.descriptor, targetFolder[0] != '\0' ? targetFolder : "/", mask);
    }
  }
  return true;
}

void takeEvent(const inotify_event& event, std::int64_t now) {
  if ((event.mask & IN_Q_OVERFLOW) != 0) {
    watch.news = true;
    return;
  }
  // A folder watched went away or was moved: its events would no longer name the file.
  if ((event.mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED)) != 0) {
    startPolling(now);
    watch.news = true;
    return;
  }
  const bool ofTheFile = event.len > 0 && (event.wd == watch.targetWatch
                                               ? std::strcmp(event.name, watch.targetName) == 0
                                               : sameIgnoringAsciiCase(event.name, watch.fileName));
  if (!ofTheFile) return;
  if ((event.mask & (IN_CLOSE_WRITE | IN_MOVED_TO)) != 0) {
    watch.news = true;
    watch.quietDeadline = -1;
  } else {
    watch.quietDeadline = now + quietNanoseconds;
  }
}

void takeEvents(std::int64_t now) {
  alignas(inotify_event) char buffer[4096];
  while (watch.mode == LevelWatch::events) {
    const ssize_t got = read(watch.descriptor, buffer, sizeof buffer);
    if (got <= 0) break;
    // The kernel pads each name so that the next event stays aligned.
    for (ssize_t at = 0; at < got && watch.mode == LevelWatch::events;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      takeEvent(*event, now);
      at += static_cast<ssize_t>(sizeof *event + event->len);
    }
  }
}

}  // namespace

LevelWatch followLevelFile(const char* folder, const char* fileName) {
  const std::int64_t now = monotonicNanoseconds();
  const bool sameFolder = watch.active && std::strcmp(watch.folder, folder) == 0;
  std::snprintf(watch.fileName, sizeof watch.fileName, "%s", fileName);
  watch.news = false;
  watch.quietDeadline = -1;
  // The watches start afresh for each file, which also drops what was queued before the load,
  // and where the file's link leads is looked at again.
  if (!sameFolder || watch.mode == LevelWatch::events) {
    stopEvents();
    std::snprintf(watch.folder, sizeof watch.folder, "%s", folder);
    watch.active = true;
    watch.mode = LevelWatch::events;
    watch.nextPoll = now + pollNanoseconds;
    if (!startEvents()) startPolling(now);
  } else {
    startPolling(now);
  }
  return watch.mode;
}

bool levelChanged() {
  const bool news = watch.news;
  watch.news = false;
  return news;
}

namespace {

int levelWatchDescriptor() {
  return watch.active && watch.mode == LevelWatch::events ? watch.descriptor : -1;
}

std::int64_t levelWatchDeadline() {
  if (!watch.active) return -1;
  if (watch.mode == LevelWatch::polling || watch.quietDeadline < 0) return watch.nextPoll;
  return std::min(watch.quietDeadline, watch.nextPoll);
}

bool levelWatchNews(std::int64_t now, bool readable) {
  if (!watch.active) return false;
  if (watch.mode == LevelWatch::events) {
    if (readable) takeEvents(now);
    if (watch.quietDeadline >= 0 && now >= watch.quietDeadline) {
      watch.quietDeadline = -1;
      watch.news = true;
    }
    // A link that leads elsewhere now: the file there is the level, watched from now on.
    if (watch.mode == LevelWatch::events && now >= watch.nextPoll) {
      watch.nextPoll = now + pollNanoseconds;
      if (!samePlace(placeOfFile(), watch.place)) {
        stopEvents();
        if (!startEvents()) startPolling(now);
        watch.news = true;
      }
    }
  }
  if (watch.mode == LevelWatch::polling && now >= watch.nextPoll) {
    watch.nextPoll = now + pollNanoseconds;
    const FileLook look = lookAtFile();
    if (!sameLook(look, watch.look)) watch.news = true;
    watch.look = look;
  }
  return watch.news;
}

}  // namespace

const WakeSource levelWatchWakeSource = {levelWatchDescriptor, levelWatchDeadline, levelWatchNews};
