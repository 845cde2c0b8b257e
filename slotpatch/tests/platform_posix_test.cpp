// The real file steps in a temporary folder: name matching, what is a save file, read-only files,
// the backup, the safe write-back, the standard descriptors, the signals of a script's run.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cwctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "case_name.h"
#include "file_contents.h"
#include "platform.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;

std::vector<unsigned char> bytes(std::size_t size, unsigned char seed) {
  std::vector<unsigned char> data(size);
  for (std::size_t i = 0; i < size; ++i) data[i] = static_cast<unsigned char>(seed + i * 13);
  return data;
}

void writeFile(const fs::path& path, const std::vector<unsigned char>& data) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
}

// The record the patcher would write: the first 92 bytes with offsets 50 and 52 set.
std::vector<unsigned char> patchedRecord(std::vector<unsigned char> data) {
  data.resize(92);
  data[50] = 255;
  data[52] = 255;
  return data;
}

int writeBack(const char* name, const std::vector<unsigned char>& record) {
  if (int code = platform::fileOpenForWriting(name); code != 0) return code;
  for (unsigned char byte : record)
    if (int code = platform::fileWriteByte(byte); code != 0) return code;
  return platform::fileClose();
}

class PosixFiles : public testing::Test {
 protected:
  void SetUp() override {
    dir = test_support::makeTempFolder("slotpatch-posix");
    ASSERT_FALSE(dir.empty());
    previous = fs::current_path();
    fs::current_path(dir);
  }
  void TearDown() override {
    fs::current_path(previous);
    test_support::removeTempFolder(dir);
  }
  // Opens as the first step does and gives the first byte, or the failure's code negated.
  int firstByteOf(const char* name) {
    if (int code = platform::fileOpenExisting(name); code != 0) return -code;
    unsigned char byte = 0;
    int code = platform::fileReadByte(byte);
    platform::fileClose();
    return code == 0 ? byte : -1000;
  }
  fs::path dir;
  fs::path previous;
};

struct MatchCase {
  const char* what;
  std::vector<std::string> files;  // each holds its index as its one byte
  const char* asked;
  int expected;  // index of the file opened, or the error negated
};

const MatchCase matchCases[] = {
    {"Exact", {"saved1.ck1"}, "saved1.ck1", 0},
    {"UpperCaseOnDisk", {"SAVED1.CK1"}, "saved1.ck1", 0},
    {"UpperCaseTyped", {"savedx.ck1"}, "savedX.ck1", 0},
    {"ExactWinsOverCaseMatch", {"SAVED1.CK1", "saved1.ck1"}, "saved1.ck1", 1},
    {"FirstCaseMatchInByteOrder", {"Saved1.ck1", "SAVED1.CK1", "saved1.CK1"}, "saved1.ck1", 1},
    {"InSubfolder", {"sub/SAVED2.CK1"}, "sub/saved2.ck1", 0},
    {"FolderIsNotCaseMatched", {"sub/saved2.ck1"}, "SUB/saved2.ck1", -ENOENT},
    {"Missing", {"saved1.ck1"}, "saved2.ck1", -ENOENT},
    {"NoSuchFolder", {}, "savedno/1.ck1", -ENOENT},
    {"NameCutShort", {"saved1.ck1"}, "saved1.ck", -ENOENT},
};

class NameMatching : public PosixFiles, public testing::WithParamInterface<MatchCase> {};

TEST_P(NameMatching, OpensTheRightFile) {
  const MatchCase& c = GetParam();
  for (std::size_t i = 0; i < c.files.size(); ++i) {
    fs::path path = dir / c.files[i];
    fs::create_directories(path.parent_path());
    writeFile(path, {static_cast<unsigned char>(i)});
  }
  EXPECT_EQ(firstByteOf(c.asked), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Names, NameMatching, testing::ValuesIn(matchCases),
                         test_support::caseName<MatchCase>);

TEST_F(PosixFiles, ReadOnlyFileIsRefusedEvenToRoot) {
  writeFile(dir / "saved1.ck1", bytes(92, 1));
  fs::permissions(dir / "saved1.ck1",
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  EXPECT_EQ(platform::fileOpenExisting("saved1.ck1"), EACCES);
}

TEST_F(PosixFiles, ReadsBytesInOrderThenEndOfFile) {
  writeFile(dir / "saved1.ck1", {10, 20});
  ASSERT_EQ(platform::fileOpenExisting("saved1.ck1"), 0);
  unsigned char byte = 0;
  EXPECT_EQ(platform::fileReadByte(byte), 0);
  EXPECT_EQ(byte, 10);
  EXPECT_EQ(platform::fileReadByte(byte), 0);
  EXPECT_EQ(byte, 20);
  EXPECT_EQ(platform::fileReadByte(byte), platform::endOfFile);
  EXPECT_EQ(platform::fileReadByte(byte), platform::endOfFile);
  EXPECT_EQ(platform::fileClose(), 0);
}

TEST_F(PosixFiles, WriteBackKeepsTailPermissionsOwnerAndLinks) {
  fs::path save = dir / "saved1.ck1";
  std::vector<unsigned char> old = bytes(500, 7);
  writeFile(save, old);
  fs::permissions(save, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  bool root = geteuid() == 0;
  if (root) {
    ASSERT_EQ(chown(save.c_str(), 65534, 65534), 0);
  }
  fs::create_hard_link(save, dir / "hardlink.ck1");
  fs::create_symlink("saved1.ck1", dir / "saved2.ck1");
  struct stat before {};
  ASSERT_EQ(stat(save.c_str(), &before), 0);

  ASSERT_EQ(writeBack("saved2.ck1", patchedRecord(old)), 0);

  std::vector<unsigned char> expected = old;
  expected[50] = 255;
  expected[52] = 255;
  EXPECT_EQ(test_support::fileContents<std::vector<unsigned char>>(save), expected);
  EXPECT_EQ(test_support::fileContents<std::vector<unsigned char>>(dir / "hardlink.ck1"), expected);
  EXPECT_TRUE(fs::is_symlink(dir / "saved2.ck1"));
  struct stat after {};
  ASSERT_EQ(stat(save.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_nlink, 2u);
  EXPECT_EQ(after.st_mode, before.st_mode);
  EXPECT_EQ(after.st_uid, before.st_uid);
  EXPECT_EQ(after.st_gid, before.st_gid);
}

TEST_F(PosixFiles, WriteBackGoesToTheCaseMatchedFile) {
  writeFile(dir / "SAVED1.CK1", bytes(92, 3));
  ASSERT_EQ(writeBack("saved1.ck1", patchedRecord(bytes(92, 3))), 0);
  EXPECT_EQ(test_support::fileContents<std::vector<unsigned char>>(dir / "SAVED1.CK1"),
            patchedRecord(bytes(92, 3)));
  EXPECT_FALSE(fs::exists(dir / "saved1.ck1"));
}

TEST_F(PosixFiles, WriteBackCreatesAFileThatHasGone) {
  ASSERT_EQ(writeBack("saved1.ck1", patchedRecord(bytes(92, 3))), 0);
  EXPECT_EQ(test_support::fileContents<std::vector<unsigned char>>(dir / "saved1.ck1"),
            patchedRecord(bytes(92, 3)));
}

// Runs the write-back in a child whose file size limit cuts or refuses the write.
int writeBackUnderSizeLimit(rlim_t limit, const std::vector<unsigned char>& record) {
  pid_t child = fork();
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit size{limit, limit};
    setrlimit(RLIMIT_FSIZE, &size);
    int code = writeBack("saved1.ck1", record);
    _exit(code < 0 ? 200 - code : code);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(PosixFiles, ShortWriteLeavesTheOldRecord) {
  std::vector<unsigned char> old = bytes(300, 9);
  writeFile(dir / "saved1.ck1", old);
  // 51 bytes would take offset 50 but not offset 52: the old bytes must come back.
  EXPECT_EQ(writeBackUnderSizeLimit(51, patchedRecord(old)), 200 - platform::shortWrite);
  EXPECT_EQ(test_support::fileContents<std::vector<unsigned char>>(dir / "saved1.ck1"), old);
}

TEST_F(PosixFiles, RefusedWriteLeavesTheOldRecord) {
  std::vector<unsigned char> old = bytes(300, 9);
  writeFile(dir / "saved1.ck1", old);
  EXPECT_EQ(writeBackUnderSizeLimit(0, patchedRecord(old)), EFBIG);
  EXPECT_EQ(test_support::fileContents<std::vector<unsigned char>>(dir / "saved1.ck1"), old);
}

// Every name in the folder, to see that nothing was left behind.
std::vector<std::string> namesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(PosixFiles, BackupKeepsTheWholeFileAndItsModeBesideTheNameOnDisk) {
  std::vector<unsigned char> old = bytes(5000, 4);  // more than one block of the copy
  writeFile(dir / "SAVED1.CK1", old);
  fs::permissions(dir / "SAVED1.CK1", fs::perms::owner_read | fs::perms::owner_write |
                                          fs::perms::group_read | fs::perms::others_read);
  writeFile(dir / "SAVED1.CK1~", bytes(10, 1));  // an older backup, replaced
  fs::permissions(dir / "SAVED1.CK1~", fs::perms::owner_read);
  ASSERT_EQ(platform::fileOpenExisting("saved1.ck1"), 0);
  unsigned char byte = 0;
  ASSERT_EQ(platform::fileReadByte(byte), 0);  // the backup starts at the first byte all the same
  char name[512] = "";
  EXPECT_EQ(platform::fileBackUp(name, sizeof name), 0);
  EXPECT_EQ(platform::fileClose(), 0);
  EXPECT_STREQ(name, "SAVED1.CK1~");
  EXPECT_EQ(test_support::fileContents<std::vector<unsigned char>>(dir / "SAVED1.CK1~"), old);
  EXPECT_EQ(fs::status(dir / "SAVED1.CK1~").permissions(),
            fs::status(dir / "SAVED1.CK1").permissions());
  EXPECT_EQ(namesIn(dir), (std::vector<std::string>{"SAVED1.CK1", "SAVED1.CK1~"}));
}

// Runs the backup of saved1.ck1 in a child, under a file size limit when one is given.
int backUpInChild(rlim_t limit) {
  pid_t child = fork();
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit size{limit, limit};
    if (limit != RLIM_INFINITY) setrlimit(RLIMIT_FSIZE, &size);
    if (int code = platform::fileOpenExisting("saved1.ck1"); code != 0) _exit(200);
    char name[512];
    _exit(platform::fileBackUp(name, sizeof name));
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct BackupFailureCase {
  const char* what;
  void (*prepare)(const fs::path& dir);
  rlim_t limit;
  int expected;
};

const BackupFailureCase backupFailureCases[] = {
    {"FolderInTheWay",
     [](const fs::path& dir) {
       fs::create_directory(dir / "saved1.ck1~");
       writeFile(dir / "saved1.ck1~" / "kept", {1});
     },
     RLIM_INFINITY, EISDIR},
    {"SizeLimitPartWay", [](const fs::path&) {}, 100, EFBIG},
};

class BackupFailure : public PosixFiles, public testing::WithParamInterface<BackupFailureCase> {};

TEST_P(BackupFailure, LeavesTheFolderAsItWas) {
  const BackupFailureCase& c = GetParam();
  writeFile(dir / "saved1.ck1", bytes(300, 2));
  c.prepare(dir);
  std::vector<std::string> before = namesIn(dir);
  EXPECT_EQ(backUpInChild(c.limit), c.expected);
  EXPECT_EQ(namesIn(dir), before);
  EXPECT_EQ(test_support::fileContents<std::vector<unsigned char>>(dir / "saved1.ck1"),
            bytes(300, 2));
}

INSTANTIATE_TEST_SUITE_P(Causes, BackupFailure, testing::ValuesIn(backupFailureCases),
                         test_support::caseName<BackupFailureCase>);

struct KindCase {
  const char* what;
  void (*make)(const fs::path& path);
  int expected;
};

// Opening a pipe without a reader or a device could block, or disturb whoever uses it.
const KindCase kindCases[] = {
    {"Folder", [](const fs::path& path) { fs::create_directory(path); }, EISDIR},
    {"Pipe", [](const fs::path& path) { ASSERT_EQ(mkfifo(path.c_str(), 0666), 0); }, EACCES},
    {"Device", [](const fs::path& path) { fs::create_symlink("/dev/full", path); }, EACCES},
};

// Each kind for each of the two opens.
struct KindOpenCase {
  std::string what;
  KindCase kind;
  bool forWriting;
};

std::vector<KindOpenCase> kindOpenCases() {
  std::vector<KindOpenCase> cases;
  for (const KindCase& kind : kindCases)
    for (bool forWriting : {false, true})
      cases.push_back(KindOpenCase{
          std::string(kind.what) + (forWriting ? "ForWriting" : "Existing"), kind, forWriting});
  return cases;
}

class NotARegularFile : public PosixFiles, public testing::WithParamInterface<KindOpenCase> {};

TEST_P(NotARegularFile, IsRefusedAndLeftAsItWas) {
  const KindCase& kind = GetParam().kind;
  bool forWriting = GetParam().forWriting;
  fs::path path = dir / "saved1.ck1";
  kind.make(path);
  fs::file_type type = fs::symlink_status(path).type();
  EXPECT_EQ(forWriting ? platform::fileOpenForWriting("saved1.ck1")
                       : platform::fileOpenExisting("saved1.ck1"),
            kind.expected);
  EXPECT_EQ(fs::symlink_status(path).type(), type);
}

INSTANTIATE_TEST_SUITE_P(Kinds, NotARegularFile, testing::ValuesIn(kindOpenCases()),
                         test_support::caseName<KindOpenCase>);

TEST_F(PosixFiles, OnlyRegularFilesAreCaseMatched) {
  fs::create_directory(dir / "SAVED1.CK1");
  ASSERT_EQ(mkfifo((dir / "SAVED1.ck1").c_str(), 0666), 0);
  writeFile(dir / "Saved1.ck1", {7});
  EXPECT_EQ(firstByteOf("saved1.ck1"), 7);
}

// Under a Turkish locale the C library's case folding takes I to a dotless i; DOS names fold
// the ASCII letters only. The locale is compiled into the test's folder and used in a child.
TEST_F(PosixFiles, CaseMatchFoldsAsciiWhateverTheLocale) {
  fs::path locales = dir / "locales";
  fs::create_directory(locales);
  std::string make =
      "localedef -i tr_TR -f UTF-8 '" + (locales / "tr_TR.UTF-8").string() + "' >/dev/null 2>&1";
  if (std::system(make.c_str()) != 0) GTEST_SKIP() << "no Turkish locale could be made";
  writeFile(dir / "SAVEDI.CK1", {7});
  pid_t child = fork();
  if (child == 0) {
    setenv("LOCPATH", locales.c_str(), 1);
    if (std::setlocale(LC_ALL, "tr_TR.UTF-8") == nullptr) _exit(77);
    if (std::towlower(L'I') != 0x131) _exit(77);  // not the Turkish folding after all
    _exit(firstByteOf("savedi.ck1") == 7 ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "the Turkish locale could not be set";
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// A script's run (a slot on the command line), in a child whose signals are its own, standard
// output on a pipe: a user break ends it as SIGINT does, at the next text and without writing it.
TEST(ScriptSignals, ABreakEndsTheRunBySigintAtTheNextText) {
  int output[2];
  ASSERT_EQ(pipe(output), 0);
  pid_t child = fork();
  if (child == 0) {
    dup2(output[1], STDOUT_FILENO);
    platform::scriptOpen();
    raise(SIGINT);
    platform::consoleWrite("So fertig");
    platform::consoleEndLine();
    platform::exitProgram(0);
  }
  close(output[1]);
  char text[64];
  ssize_t got = read(output[0], text, sizeof text);
  close(output[0]);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_EQ(got, 0);
  ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
  EXPECT_EQ(WTERMSIG(status), SIGINT);
}

// nohup and a shell's background jobs ignore signals that the run must then leave alone; the
// others get their handlers.
TEST(ScriptSignals, ThoseIgnoredAtTheStartStayIgnored) {
  const int signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
  for (int ignoredSignal : signals) {
    SCOPED_TRACE(ignoredSignal);
    pid_t child = fork();
    if (child == 0) {
      std::signal(ignoredSignal, SIG_IGN);
      platform::scriptOpen();
      for (int signal : signals) {
        struct sigaction action {};
        sigaction(signal, nullptr, &action);
        bool ignored = action.sa_handler == SIG_IGN;
        bool handled = action.sa_handler != SIG_DFL && !ignored;
        if (signal == ignoredSignal ? !ignored : !handled) _exit(signal);
      }
      _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the signal whose handling is wrong";
  }
}

struct ClosedCase {
  const char* what;
  std::vector<int> closed;
};

const ClosedCase closedCases[] = {
    {"Input", {0}}, {"Output", {1}}, {"Error", {2}}, {"OutputAndError", {1, 2}}, {"All", {0, 1, 2}},
};

class ClosedStandardDescriptors : public PosixFiles,
                                  public testing::WithParamInterface<ClosedCase> {};

// In a child, whose descriptors are its own: the save file must not take 0, 1 or 2.
TEST_P(ClosedStandardDescriptors, AreOpenedOnDevNullFirst) {
  writeFile(dir / "saved1.ck1", bytes(92, 1));
  pid_t child = fork();
  if (child == 0) {
    for (int fd : GetParam().closed) close(fd);
    platform::openStandardDescriptors();
    for (int fd = 0; fd <= 2; ++fd)
      if (fcntl(fd, F_GETFD) < 0) _exit(10 + fd);
    int opened = open("saved1.ck1", O_RDONLY);
    _exit(opened > 2 ? 0 : 20 + opened);
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

INSTANTIATE_TEST_SUITE_P(Closed, ClosedStandardDescriptors, testing::ValuesIn(closedCases),
                         test_support::caseName<ClosedCase>);

}  // namespace
