// Exports into files: written whole through a temporary file in the target folder, or not at all.
#include <dirent.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "case_name.h"
#include "export.h"
#include "file_contents.h"
#include "temp_folder.h"

namespace {

// Checks exportMapToFile against a real temporary folder. A successful export must leave exactly
// the target, with the expected size and modes. A failing export must keep the earlier contents
// and leave no temporary file. A parameterised suite puts links, FIFOs, folders, sockets and long
// names at the target. The map and font are namespace-level globals, so each fixture's SetUp
// zeroes every cell before a test sets its own. ExportTargets also moves the process into its
// fresh folder, so case targets are plain relative names.
LevelMap map;
PcFont font;

class ExportFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // Clears cells set by an earlier test, since every test shares the one global map.
    for (auto& row : map)
      for (MapCell& cell : row) cell = 0;
    // mkdtemp rewrites the trailing XXXXXX of folder in place, so folder holds the real path from
    // here on; a null return stops the test before any export runs.
    ASSERT_NE(mkdtemp(folder), nullptr);
  }
  void TearDown() override {
    // Unlinks only entries that names() lists; rmdir succeeds only once the folder is empty, and
    // its result is not checked.
    for (const std::string& name : names()) unlink((std::string(folder) + "/" + name).c_str());
    rmdir(folder);
  }
  // Lists entries other than . and .. in readdir order, which is unspecified, so tests compare it
  // only with one-element vectors or emptiness.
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
  // A writable char array because mkdtemp edits it; the 27-character template plus its terminator
  // fits in 32 bytes.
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
  // One name only: the temporary file must have been renamed onto the target rather than left
  // beside it.
  EXPECT_EQ(names(), std::vector<std::string>{"map.txt"});
  struct stat status;
  ASSERT_EQ(stat(target.c_str(), &status), 0);
  // umask can only be read by setting it, so the mask is swapped for 0 and then restored; with the
  // common mask 022 the expected mode is 0666 & ~022 = 0644.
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
  // The message must contain the full target path as passed in.
  EXPECT_NE(std::string(error).find(target), std::string::npos) << error;
  EXPECT_EQ(contents(target), "earlier export");
  EXPECT_EQ(names(), std::vector<std::string>{"map.ans"}) << "no temporary file is left";

  ASSERT_TRUE(exportMapToFile(map, ExportFormat::ans, font, target.c_str(), error, sizeof error))
      << error;
  EXPECT_EQ(contents(target).substr(0, 14), "\x1b[48;2;0;0;0m ");
  EXPECT_EQ(names(), std::vector<std::string>{"map.ans"});
}

TEST_F(ExportFile, AMissingFolderIsAnErrorThatCreatesNothing) {
  // Two missing folder levels lie between the fixture folder and the file; the error must carry
  // the ENOENT text and nothing may be created.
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
  // The folder is restored before any result is checked, so a failed expectation cannot leave
  // later tests running inside a folder that TearDown deletes.
  ASSERT_EQ(chdir(previous), 0);
  EXPECT_TRUE(written) << error;
  EXPECT_EQ(names(), std::vector<std::string>{"here.txt"});
}

namespace fs = std::filesystem;

// The text export of the blank map, as any export of it must read.
std::string blankText() {
  char* buffer = nullptr;
  std::size_t size = 0;
  // open_memstream grows buffer as writeMap prints; after fclose, buffer and size describe exactly
  // the bytes written, and buffer must be freed here.
  std::FILE* out = open_memstream(&buffer, &size);
  EXPECT_TRUE(writeMap(map, ExportFormat::txt, font, out));
  std::fclose(out);
  std::string text(buffer, size);
  std::free(buffer);
  return text;
}

// Masks with 07777 so setuid, setgid and sticky bits count too, not only the permission bits.
mode_t modeOf(const char* path) {
  struct stat status {};
  EXPECT_EQ(stat(path, &status), 0) << path;
  return status.st_mode & 07777;
}

// The mode a freshly created file gets under the current umask, for comparison with modeOf.
mode_t newFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// chmod after writing because ofstream creates the file under the umask; an ASSERT failing inside
// this void helper returns only from the helper, not from the calling case.
void write(const char* path, const char* text, mode_t mode) {
  std::ofstream(path) << text;
  ASSERT_EQ(chmod(path, mode), 0);
}

void expectLink(const char* link, const char* leadsTo) {
  ASSERT_TRUE(fs::is_symlink(link)) << link << " is no longer a link";
  EXPECT_EQ(fs::read_symlink(link).string(), leadsTo);
}

// Read end of the FIFO case, global because case lambdas are plain function pointers and cannot
// capture; TearDown closes it and resets it to -1.
int fifoReader = -1;

// 255 characters in all, counting the .txt suffix.
const std::string longestName = std::string(251, 'n') + ".txt";

// What stands at an export's target, and what is there afterwards; each case runs in a fresh
// current folder.
struct TargetCase {
  const char* what;
  // Runs after SetUp changed into the fresh folder, so relative names in prepare, target and check
  // all refer to it.
  void (*prepare)();
  const char* target;
  const char* error;  // the end of the message; nullptr: written
  // Runs whether or not the export succeeded, to confirm what stands at the target and around it
  // afterwards.
  void (*check)();
};

class ExportTargets : public ::testing::TestWithParam<TargetCase> {
 protected:
  void SetUp() override {
    for (auto& row : map)
      for (MapCell& cell : row) cell = 0;
    folder = test_support::makeTempFolder("levelmap-targets");
    ASSERT_FALSE(folder.empty());
    previous = fs::current_path();
    // Changes the whole process's current folder; TearDown restores previous before removing
    // folder, since a folder cannot be removed safely while still in use.
    fs::current_path(folder);
  }
  void TearDown() override {
    if (fifoReader >= 0) close(fifoReader);
    fifoReader = -1;
    fs::current_path(previous);
    test_support::removeTempFolder(folder);
  }
  fs::path folder;
  fs::path previous;
};

TEST_P(ExportTargets, WriteIntoWhatStandsThereOrReplaceItWhole) {
  const TargetCase& c = GetParam();
  c.prepare();
  char error[512] = "";
  const bool written = exportMapToFile(map, ExportFormat::txt, font, c.target, error, sizeof error);
  if (c.error == nullptr) {
    EXPECT_TRUE(written) << error;
  } else {
    EXPECT_FALSE(written);
    // Only the end is compared, for example "map.txt: Is a directory", so any prefix before the
    // target is free.
    EXPECT_TRUE(std::string(error).ends_with(std::string(c.target) + ": " + c.error)) << error;
  }
  c.check();
  // Recursive, so a temporary file left inside sub is caught as well.
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    EXPECT_FALSE(entry.path().filename().string().starts_with(".levelmap-"))
        << "a temporary file is left: " << entry.path();
}

INSTANTIATE_TEST_SUITE_P(
    Targets, ExportTargets,
    ::testing::Values(
        TargetCase{"a new file", [] {}, "map.txt", nullptr,
                   [] {
                     EXPECT_EQ(test_support::fileContents("map.txt"), blankText());
                     EXPECT_EQ(modeOf("map.txt"), newFileMode());
                   }},
        TargetCase{"a file of mode 600 keeps it", [] { write("map.txt", "old", 0600); }, "map.txt",
                   nullptr,
                   [] {
                     EXPECT_EQ(test_support::fileContents("map.txt"), blankText());
                     EXPECT_EQ(modeOf("map.txt"), 0600u);
                   }},
        TargetCase{"a link to a file keeps the link",
                   [] {
                     write("real.txt", "old", 0640);
                     // create_symlink takes the link's contents first: map.txt points to real.txt.
                     fs::create_symlink("real.txt", "map.txt");
                   },
                   "map.txt", nullptr,
                   [] {
                     expectLink("map.txt", "real.txt");
                     EXPECT_EQ(test_support::fileContents("real.txt"), blankText());
                     EXPECT_EQ(modeOf("real.txt"), 0640u);
                   }},
        TargetCase{"a chain of links into another folder",
                   [] {
                     fs::create_directory("sub");
                     write("sub/real.txt", "old", 0644);
                     fs::create_symlink("sub/real.txt", "hop");
                     fs::create_symlink("hop", "map.txt");
                   },
                   "map.txt", nullptr,
                   [] {
                     // Both links must survive, so the export has to follow the chain to
                     // sub/real.txt and replace only that file.
                     expectLink("map.txt", "hop");
                     expectLink("hop", "sub/real.txt");
                     EXPECT_EQ(test_support::fileContents("sub/real.txt"), blankText());
                   }},
        TargetCase{"a link to nothing makes the file it names",
                   [] {
                     fs::create_directory("sub");
                     // The link's contents are resolved relative to sub, so the file expected
                     // afterwards is sub/made.txt.
                     fs::create_symlink("made.txt", "sub/link.txt");
                   },
                   "sub/link.txt", nullptr,
                   [] {
                     expectLink("sub/link.txt", "made.txt");
                     EXPECT_EQ(test_support::fileContents("sub/made.txt"), blankText());
                     EXPECT_EQ(modeOf("sub/made.txt"), newFileMode());
                   }},
        TargetCase{"a FIFO is written into",
                   [] {
                     ASSERT_EQ(mkfifo("map.txt", 0600), 0);
                     // O_NONBLOCK lets this open return with no writer present; keeping a reader
                     // open lets a later open for writing succeed instead of failing with ENXIO.
                     fifoReader = open("map.txt", O_RDONLY | O_NONBLOCK);
                     ASSERT_GE(fifoReader, 0);
                   },
                   "map.txt", nullptr,
                   [] {
                     EXPECT_EQ(test_support::availableBytes(fifoReader), blankText());
                     EXPECT_TRUE(fs::is_fifo("map.txt"));
                   }},
        TargetCase{"the longest name", [] {}, longestName.c_str(), nullptr,
                   [] { EXPECT_EQ(test_support::fileContents(longestName), blankText()); }},
        TargetCase{"a folder", [] { fs::create_directory("map.txt"); }, "map.txt", "Is a directory",
                   [] { EXPECT_TRUE(fs::is_directory("map.txt")); }},
        TargetCase{"a loop of links",
                   [] {
                     fs::create_symlink("b.txt", "a.txt");
                     fs::create_symlink("a.txt", "b.txt");
                   },
                   "a.txt", "Too many levels of symbolic links",
                   [] {
                     expectLink("a.txt", "b.txt");
                     expectLink("b.txt", "a.txt");
                   }},
        TargetCase{
            "a socket cannot be opened and stays",
            [] {
              // bind creates the socket file map.txt, which stays after close; open on a socket
              // file fails with ENXIO, whose text the case expects.
              const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
              ASSERT_GE(fd, 0);
              sockaddr_un address{};
              address.sun_family = AF_UNIX;
              std::snprintf(address.sun_path, sizeof address.sun_path, "map.txt");
              ASSERT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
              close(fd);
            },
            "map.txt", "No such device or address", [] { EXPECT_TRUE(fs::is_socket("map.txt")); }}),
    test_support::caseName<TargetCase>);

// Only root can give a file to another owner, and only root can keep it there.
TEST_F(ExportFile, AReplacedFileKeepsItsOwnerAndGroup) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to make a file of another owner";
  const std::string target = path("map.txt");
  write(target.c_str(), "old", 0640);
  // The ids need no matching accounts; giving a file to another owner requires root.
  ASSERT_EQ(chown(target.c_str(), 1234, 5678), 0);
  char error[512] = "";
  ASSERT_TRUE(exportMapToFile(map, ExportFormat::txt, font, target.c_str(), error, sizeof error))
      << error;
  struct stat status {};
  ASSERT_EQ(stat(target.c_str(), &status), 0);
  EXPECT_EQ(status.st_uid, 1234u);
  EXPECT_EQ(status.st_gid, 5678u);
  EXPECT_EQ(status.st_mode & 07777, 0640u);
}

}  // namespace
