// The watch on a level file in a real folder: which ways of changing it give news at once, which
// after the quiet time, and the polling that stands in for inotify. The watch is given its clock
// by the test, so the quiet time and the polling period pass without waiting.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include "case_name.h"
#include "platform.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;

constexpr std::int64_t millisecond = 1'000'000;
constexpr char levelName[] = "worldal1.vt1";

std::int64_t now() {
  timespec time;
  clock_gettime(CLOCK_MONOTONIC, &time);
  return static_cast<std::int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

void write(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

class LevelWatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = test_support::makeTempFolder("levelmap-watch");
    ASSERT_FALSE(folder.empty());
    level = folder / levelName;
    write(level, "old");
  }

  void TearDown() override {
    if (writer >= 0) close(writer);
    test_support::removeTempFolder(folder);
  }

  // News as the terminal's wait would take it, at the given time from now.
  static bool newsAfter(std::int64_t nanoseconds) {
    if (!levelWatchWakeSource.news(now() + nanoseconds, true)) return false;
    return levelChanged();
  }

  fs::path folder;
  fs::path level;
  int writer = -1;
};

struct ChangeCase {
  void (*change)(const fs::path& level, int& writer);
  bool atOnce;      // news without waiting for quiet
  bool afterQuiet;  // news once 200 ms have passed
  const char* what;
};

class WaysOfChanging : public LevelWatchTest, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(WaysOfChanging, GiveNewsAtOnceOrOnceQuiet) {
  const ChangeCase& p = GetParam();
  ASSERT_EQ(followLevelFile(folder.c_str(), levelName), LevelWatch::events);
  EXPECT_GE(levelWatchWakeSource.descriptor(), 0);
  p.change(level, writer);
  EXPECT_EQ(newsAfter(0), p.atOnce) << p.what;
  EXPECT_EQ(newsAfter(250 * millisecond), p.afterQuiet && !p.atOnce) << p.what;
  EXPECT_FALSE(newsAfter(500 * millisecond)) << p.what << ": news once only";
}

INSTANTIATE_TEST_SUITE_P(
    Files, WaysOfChanging,
    ::testing::Values(
        ChangeCase{[](const fs::path& l, int&) { write(l, "new"); }, true, false,
                   "written and closed"},
        ChangeCase{[](const fs::path& l, int&) {
                     write(l.string() + ".tmp", "new");
                     fs::rename(l.string() + ".tmp", l);
                   },
                   true, false, "renamed over"},
        ChangeCase{[](const fs::path& l, int& writer) {
                     writer = open(l.c_str(), O_WRONLY | O_TRUNC);
                     ASSERT_EQ(::write(writer, "new", 3), 3);
                   },
                   false, true, "written and kept open"},
        ChangeCase{[](const fs::path& l, int&) { fs::remove(l); }, false, true, "removed"},
        ChangeCase{[](const fs::path& l, int&) { write(l.parent_path() / "WORLDAL1.VT1", "x"); },
                   true, false, "a name that differs only in case"},
        ChangeCase{[](const fs::path& l, int&) { write(l.parent_path() / "worldal2.vt1", "x"); },
                   false, false, "another level"},
        ChangeCase{[](const fs::path& l, int&) { write(l.string() + ".bak", "x"); }, false, false,
                   "a backup beside it"}),
    test_support::caseName<ChangeCase>);

TEST_F(LevelWatchTest, AWriteAfterTheQuietTimeBeganPutsItOff) {
  ASSERT_EQ(followLevelFile(folder.c_str(), levelName), LevelWatch::events);
  writer = open(level.c_str(), O_WRONLY | O_TRUNC);
  ASSERT_EQ(::write(writer, "a", 1), 1);
  EXPECT_FALSE(newsAfter(150 * millisecond));
  ASSERT_EQ(::write(writer, "b", 1), 1);
  // The second write is taken at the test's clock's now, so the quiet time starts again there.
  EXPECT_FALSE(levelWatchWakeSource.news(now(), true));
  EXPECT_FALSE(levelChanged());
  EXPECT_TRUE(newsAfter(250 * millisecond));
}

TEST_F(LevelWatchTest, MovingToAnotherFileDropsTheOldNewsAndFollowsTheNewName) {
  ASSERT_EQ(followLevelFile(folder.c_str(), levelName), LevelWatch::events);
  write(level, "new");
  ASSERT_EQ(followLevelFile(folder.c_str(), "worldal2.vt1"), LevelWatch::events);
  EXPECT_FALSE(newsAfter(0)) << "changes seen before the load are dropped";
  write(level, "again");
  EXPECT_FALSE(newsAfter(250 * millisecond)) << "the old level is no longer followed";
  write(folder / "worldal2.vt1", "x");
  EXPECT_TRUE(newsAfter(0));
}

// An editor saves a linked level where the link leads, by a rename in that folder.
TEST_F(LevelWatchTest, ALevelThatIsALinkIsWatchedWhereItReallyIs) {
  fs::create_directory(folder / "levels");
  fs::create_directory(folder / "real");
  write(folder / "real" / "own name.dat", "old");
  fs::create_symlink("../real/own name.dat", folder / "levels" / levelName);
  ASSERT_EQ(followLevelFile((folder / "levels").c_str(), levelName), LevelWatch::events);
  write(folder / "real" / "own name.tmp", "new");
  fs::rename(folder / "real" / "own name.tmp", folder / "real" / "own name.dat");
  EXPECT_TRUE(newsAfter(0));
  write(folder / "real" / "other.dat", "x");
  EXPECT_FALSE(newsAfter(250 * millisecond)) << "another file in the link's folder";
}

// ln -sfn v2 cur: nothing happens in the folder that was watched, yet the level is another file.
TEST_F(LevelWatchTest, AFolderLinkPointedElsewhereIsFollowed) {
  for (const char* version : {"v1", "v2"}) {
    fs::create_directory(folder / version);
    write(folder / version / levelName, version);
  }
  fs::create_directory_symlink("v1", folder / "cur");
  ASSERT_EQ(followLevelFile((folder / "cur").c_str(), levelName), LevelWatch::events);
  fs::create_directory_symlink("v2", folder / "cur.new");
  fs::rename(folder / "cur.new", folder / "cur");
  EXPECT_FALSE(newsAfter(0)) << "no event tells of it";
  EXPECT_TRUE(newsAfter(1500 * millisecond)) << "the links are looked at every second";
  write(folder / "v2" / levelName, "v2 saved");
  EXPECT_TRUE(newsAfter(1600 * millisecond)) << "the new folder is watched";
  write(folder / "v1" / levelName, "v1 saved");
  EXPECT_FALSE(newsAfter(1700 * millisecond)) << "the old one no longer";
}

TEST_F(LevelWatchTest, WithoutInotifyTheFileIsLookedAtEverySecond) {
  setenv("LEVELMAP_TEST_NO_INOTIFY", "1", 1);
  const LevelWatch mode = followLevelFile(folder.c_str(), levelName);
  unsetenv("LEVELMAP_TEST_NO_INOTIFY");
  ASSERT_EQ(mode, LevelWatch::polling);
  EXPECT_EQ(levelWatchWakeSource.descriptor(), -1);
  EXPECT_GT(levelWatchWakeSource.deadline(), now());
  EXPECT_FALSE(newsAfter(1500 * millisecond)) << "nothing changed";
  write(level, "longer");
  EXPECT_FALSE(newsAfter(0)) << "not before the second is up";
  EXPECT_TRUE(newsAfter(3000 * millisecond)) << "a new size";
  fs::remove(level);
  EXPECT_TRUE(newsAfter(4500 * millisecond)) << "gone";
  EXPECT_FALSE(newsAfter(6000 * millisecond)) << "still gone";
  write(level, "longer");
  EXPECT_TRUE(newsAfter(7500 * millisecond)) << "back, as a new file";
}

}  // namespace
