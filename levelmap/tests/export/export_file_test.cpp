// Exports into files: written whole through a temporary file in the target folder, or not at all.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "export.h"
#include "file_contents.h"

namespace {

LevelMap map;
PcFont font;

class ExportFile : public ::testing::Test {
 protected:
  void SetUp() override {
    for (auto& row : map)
      for (MapCell& cell : row) cell = 0;
    ASSERT_NE(mkdtemp(folder), nullptr);
  }
  void TearDown() override {
    for (const std::string& name : names()) unlink((std::string(folder) + "/" + name).c_str());
    rmdir(folder);
  }
  std::vector<std::string> names() const {
    std::vector<std::string> result;
    DIR* directory = opendir(folder);
    while (const dirent* entry = readdir(directory))
      if (std::string(entry->d_name) != "." && std::string(entry->d_name) != "..")
        result.push_back(entry->d_name);
    closedir(directory);
    return result;
  }
  std::string path(const char* name) const { return std::string(folder) + "/" + name; }
  static std::string contents(const std::string& file) { return test_support::fileContents(file); }
  char folder[32] = "/tmp/levelmap-export-XXXXXX";
};

TEST_F(ExportFile, WritesTheWholeMapAndNothingElse) {
  map[0][0] = 0x1E41;
  char error[512] = "";
  const std::string target = path("map.txt");
  ASSERT_TRUE(exportMapToFile(map, ExportFormat::txt, font, target.c_str(), error, sizeof error))
      << error;
  const std::string text = contents(target);
  EXPECT_EQ(text.size(), 90u * 129u);
  EXPECT_EQ(text.substr(0, 2), "A ");
  EXPECT_EQ(names(), std::vector<std::string>{"map.txt"});
  struct stat status;
  ASSERT_EQ(stat(target.c_str(), &status), 0);
  const mode_t mask = umask(0);
  umask(mask);
  EXPECT_EQ(status.st_mode & 0777, 0666 & ~mask) << "the modes of any new file";
}

TEST_F(ExportFile, ReplacesAnExistingFileOnlyWhenComplete) {
  const std::string target = path("map.ans");
  std::ofstream(target) << "earlier export";
  char error[512] = "";
  // A format that cannot be written fails after the temporary file was made.
  EXPECT_FALSE(exportMapToFile(map, ExportFormat::none, font, target.c_str(), error, sizeof error));
  EXPECT_NE(std::string(error).find(target), std::string::npos) << error;
  EXPECT_EQ(contents(target), "earlier export");
  EXPECT_EQ(names(), std::vector<std::string>{"map.ans"}) << "no temporary file is left";

  ASSERT_TRUE(exportMapToFile(map, ExportFormat::ans, font, target.c_str(), error, sizeof error))
      << error;
  EXPECT_EQ(contents(target).substr(0, 14), "\x1b[48;2;0;0;0m ");
  EXPECT_EQ(names(), std::vector<std::string>{"map.ans"});
}

TEST_F(ExportFile, AMissingFolderIsAnErrorThatCreatesNothing) {
  const std::string target = path("no/such/map.png");
  char error[512] = "";
  EXPECT_FALSE(exportMapToFile(map, ExportFormat::png, font, target.c_str(), error, sizeof error));
  EXPECT_NE(std::string(error).find("No such file or directory"), std::string::npos) << error;
  EXPECT_TRUE(names().empty());
}

TEST_F(ExportFile, APlainNameGoesToTheCurrentFolder) {
  char previous[4096];
  ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
  ASSERT_EQ(chdir(folder), 0);
  char error[512] = "";
  const bool written =
      exportMapToFile(map, ExportFormat::txt, font, "here.txt", error, sizeof error);
  ASSERT_EQ(chdir(previous), 0);
  EXPECT_TRUE(written) << error;
  EXPECT_EQ(names(), std::vector<std::string>{"here.txt"});
}

}  // namespace
