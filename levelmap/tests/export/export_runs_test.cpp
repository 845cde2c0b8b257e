// --export-all over the fake level files: which levels are left out, which are told as failures,
// and the exit status.
#include <cerrno>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "../fake_platform.h"
#include "case_name.h"
#include "export.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;

// Runs exportEveryLevel on the fake platform with some level files present and others made to fail
// with a chosen errno. Each run is checked for its exit status, its standard error text and the
// files it prints on standard output. Absent level files must be skipped silently, while failing
// ones are reported one line each with their reason. The output folder may exist afterwards only
// when at least one file was written.
struct EveryLevelCase {
  const char* what;
  std::vector<std::string> present;
  std::vector<std::pair<std::string, int>> failing;  // a level file and why it cannot be opened
  int status;
  std::string told;                 // standard error
  std::vector<std::string> listed;  // standard output, the files written
};

class ExportEveryLevel : public ::testing::TestWithParam<EveryLevelCase> {
 protected:
  void SetUp() override {
    // Clears fake files and errors registered by the previous case so that they cannot leak into
    // this one.
    fakeReset();
    folder = test_support::makeTempFolder("levelmap-every-level");
    ASSERT_FALSE(folder.empty());
  }
  void TearDown() override { test_support::removeTempFolder(folder); }
  fs::path folder;
};

TEST_P(ExportEveryLevel, LeavesOutOnlyTheMissingLevels) {
  const EveryLevelCase& c = GetParam();
  for (const std::string& name : c.present)
    fakeFile(name, std::vector<std::uint8_t>(levelFileBytes, 0x20));
  for (const auto& [name, error] : c.failing) fakeFileError(name, error);
  const std::string out = (folder / "out").string();
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  // out lies inside the fresh temporary folder but is not made beforehand, so the export alone
  // decides whether it exists.
  const int status = exportEveryLevel({ExportFormat::txt, nullptr, 1, "."}, out.c_str());
  const std::string listed = ::testing::internal::GetCapturedStdout();
  const std::string told = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(status, c.status);
  EXPECT_EQ(told, c.told);
  std::string wanted;
  // Each written file is expected as its full path under out followed by a newline, e.g.
  // .../out/worldal1.vt1.txt.
  for (const std::string& name : c.listed) wanted += out + "/" + name + "\n";
  EXPECT_EQ(listed, wanted);
  for (const std::string& name : c.listed) EXPECT_TRUE(fs::is_regular_file(out + "/" + name));
  EXPECT_EQ(fs::exists(out), !c.listed.empty()) << "the folder is made only for a file";
}

// The last two cases both exit 1, but an unreadable file alone still counts as found; only when no
// level file is named at all is "no level files" reported.
INSTANTIATE_TEST_SUITE_P(
    Levels, ExportEveryLevel,
    ::testing::Values(
        EveryLevelCase{"missing ones left out",
                       {"worldal1.vt1", "worldalC.vt3"},
                       {{"worldal2.vt1", ENOENT}},
                       0,
                       "",
                       {"worldal1.vt1.txt", "worldalC.vt3.txt"}},
        EveryLevelCase{"unreadable ones told, the others written",
                       {"worldal1.vt1", "worldal5.vt2"},
                       {{"worldal2.vt1", EACCES},
                        {"worldal3.vt1", levelFileNotRegular},
                        {"worldal1.vt2", ELOOP},
                        {"worldal2.vt2", EIO}},
                       1,
                       "levelmap: cannot open the level file worldal2.vt1: Permission denied\n"
                       "levelmap: cannot open the level file worldal3.vt1: not a regular file\n"
                       "levelmap: cannot open the level file worldal1.vt2: Too many levels of "
                       "symbolic links\n"
                       "levelmap: cannot open the level file worldal2.vt2: Input/output error\n",
                       {"worldal1.vt1.txt", "worldal5.vt2.txt"}},
        EveryLevelCase{"nothing readable: told, not called empty",
                       {},
                       {{"worldalA.vt3", EACCES}},
                       1,
                       "levelmap: cannot open the level file worldalA.vt3: Permission denied\n",
                       {}},
        EveryLevelCase{"nothing at all", {}, {}, 1, "levelmap: no level files\n", {}}),
    test_support::caseName<EveryLevelCase>);

}  // namespace
