// The save of an edited level on the real file system, in a temporary folder: the tail, the
// length, the mode, a link, the backup, the check against the loaded file, a folder that cannot
// be written, and the unsaved edits written on the way out.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

#include "file_contents.h"
#include "level_save.h"
#include "platform.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;
using test_support::fileContents;

// Each level here begins with this many map bytes, and save() always passes exactly this many new
// ones, so anything past them is the tail that a save must keep.
constexpr int mapBytes = 23040;
constexpr char levelName[] = "worldal1.vt1";

// The stream is a temporary, so it is closed and flushed at the end of the statement, before the
// caller saves or reads the file.
void writeFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// newMap is all 'n', so a saved map cannot be mistaken for the 'o' bytes the tests write as the
// old level.
class LevelSaveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = test_support::makeTempFolder("levelmap-save");
    ASSERT_FALSE(folder.empty());
    newMap = std::string(mapBytes, 'n');
  }
  void TearDown() override { test_support::removeTempFolder(folder); }

  // Saves newMap over a level that was loaded as loaded (its first bytes, at most a map's).
  LevelSaveResult save(const std::string& loaded, bool backup = true, bool overwrite = false,
                       bool opened = true) {
    // Keeps at most a map's length: the old file with its tail gives mapBytes, "short" gives 5 and
    // "" gives none.
    std::string loadedMap = loaded.substr(0, mapBytes);
    // Positional: the new map and its length, the loaded map and its length, then the opened,
    // overwrite and backup flags, so the defaults ask for a backup of a level that was opened,
    // without overwrite.
    const LevelSave request = {reinterpret_cast<const std::uint8_t*>(newMap.data()),
                               mapBytes,
                               reinterpret_cast<const std::uint8_t*>(loadedMap.data()),
                               static_cast<int>(loadedMap.size()),
                               opened,
                               overwrite,
                               backup};
    return saveLevelFile(folder.c_str(), levelName, request);
  }
  fs::path level() const { return folder / levelName; }
  // Shows whether a save left a temporary or an extra file behind.
  int entries() const {
    return static_cast<int>(std::distance(fs::directory_iterator(folder), {}));
  }

  fs::path folder;
  std::string newMap;
};

TEST_F(LevelSaveTest, KeepsTheTailAndTheModeAndTheOldFileAsTheBackup) {
  const std::string old = std::string(mapBytes, 'o') + "tail";
  writeFile(level(), old);
  chmod(level().c_str(), 0640);
  ASSERT_EQ(save(old).outcome, LevelSaveOutcome::saved);
  EXPECT_EQ(fileContents(level()), newMap + "tail");
  EXPECT_EQ(fileContents(folder / "worldal1.vt1~"), old);
  struct stat status {};
  stat(level().c_str(), &status);
  // The 07777 mask drops the file type bits, leaving the permission, setuid, setgid and sticky
  // bits that the save must carry over.
  EXPECT_EQ(status.st_mode & 07777, 0640u);
  EXPECT_EQ(entries(), 2) << "no temporary file is left";
}

TEST_F(LevelSaveTest, MakesAShortFileWholeWithoutABackupWhenAskedNot) {
  writeFile(level(), "short");
  // Five bytes leave nothing past the map, so the result is newMap alone, and with no backup the
  // level is the folder's one entry.
  ASSERT_EQ(save("short", false).outcome, LevelSaveOutcome::saved);
  EXPECT_EQ(fileContents(level()), newMap);
  EXPECT_EQ(entries(), 1);
}

TEST_F(LevelSaveTest, WritesWhereALinkPointsAndKeepsTheLink) {
  const std::string old(mapBytes, 'o');
  fs::create_directory(folder / "real");
  writeFile(folder / "real" / "level", old);
  fs::create_symlink("real/level", level());
  ASSERT_EQ(save(old).outcome, LevelSaveOutcome::saved);
  EXPECT_TRUE(fs::is_symlink(level()));
  EXPECT_EQ(fileContents(folder / "real" / "level"), newMap);
  EXPECT_EQ(fileContents(folder / "worldal1.vt1~"), old);
  EXPECT_FALSE(fs::is_symlink(folder / "worldal1.vt1~"));
}

TEST_F(LevelSaveTest, RefusesAFileChangedSinceItWasLoadedUntilToldToOverwrite) {
  const std::string old(mapBytes, 'o');
  struct Case {
    const char* what;
    std::string onDisk;
  };
  // Each change is refused and the file stays as it is on disk: one differs in its last byte, the
  // other is 100 bytes against a loaded mapBytes.
  for (const Case& change : {Case{"a byte changed", std::string(mapBytes - 1, 'o') + "x"},
                             Case{"cut short", std::string(100, 'o')}}) {
    writeFile(level(), change.onDisk);
    EXPECT_EQ(save(old).outcome, LevelSaveOutcome::changedOnDisk) << change.what;
    EXPECT_EQ(fileContents(level()), change.onDisk) << change.what;
  }
  fs::remove(level());
  EXPECT_EQ(save(old).outcome, LevelSaveOutcome::changedOnDisk) << "removed";
  writeFile(level(), old);
  // opened false with nothing loaded stands for a level that was not there, so any file now in its
  // place counts as a change.
  EXPECT_EQ(save("", true, false, false).outcome, LevelSaveOutcome::changedOnDisk)
      << "made where there was none";
  ASSERT_EQ(save("x", true, true).outcome, LevelSaveOutcome::saved);
  EXPECT_EQ(fileContents(level()), newMap);
}

TEST_F(LevelSaveTest, AFolderThatCannotBeWrittenFailsWithItsReasonAndChangesNothing) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes into any folder";
  const std::string old(mapBytes, 'o');
  writeFile(level(), old);
  // The write permission is given back before any check, so TearDown can still remove the folder.
  chmod(folder.c_str(), 0555);
  const LevelSaveResult result = save(old);
  chmod(folder.c_str(), 0755);
  EXPECT_EQ(result.outcome, LevelSaveOutcome::failed);
  EXPECT_EQ(result.error, EACCES);
  EXPECT_EQ(fileContents(level()), old);
  EXPECT_EQ(entries(), 1);
}

TEST_F(LevelSaveTest, TheUnsavedEditsAreWrittenOnceBesideTheLevel) {
  writeFile(level(), std::string(mapBytes, 'o'));
  const std::string folderName = folder.string();
  keepUnsavedOnExit(folderName.c_str(), levelName,
                    reinterpret_cast<const std::uint8_t*>(newMap.data()), newMap.size());
  testing::internal::CaptureStderr();
  writeUnsavedEdits();
  writeUnsavedEdits();
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(fileContents(folder / "worldal1.vt1.unsaved"), newMap);
  EXPECT_NE(said.find("worldal1.vt1.unsaved"), std::string::npos) << said;
  // The first newline is the last character, so the two calls printed one line between them.
  EXPECT_EQ(said.find('\n'), said.size() - 1) << "said once";
}

}  // namespace
