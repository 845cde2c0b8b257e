// Level files and the printer file on a real file system, in a fresh folder for each test.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "case_name.h"
#include "file_contents.h"
#include "platform.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;

// Each test runs with a fresh temporary folder as its current directory, so bare names such as
// "worldal1.vt1" and "levelmap.prn" land inside it.
class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = test_support::makeTempFolder("levelmap-files");
    ASSERT_FALSE(folder.empty());
    previous = fs::current_path();
    fs::current_path(folder);
  }

  void TearDown() override {
    // Closes any level file a failed assertion left open, then leaves the folder before removing
    // it.
    levelFileClose();
    fs::current_path(previous);
    test_support::removeTempFolder(folder);
  }

  static void write(const std::string& name, const std::string& bytes) {
    // Binary mode, so bytes such as CR LF and NUL are stored as given. The temporary stream closes
    // at the end of the statement, so the file is complete before the next line.
    std::ofstream(name, std::ios::binary) << bytes;
  }

  static std::string read(const std::string& name) { return test_support::fileContents(name); }

  // Opens the level file of that name in folder, keeping the reason of a failure in openError.
  static bool openLevel(const char* name, const char* from = ".") {
    // Cleared first, so a reason left from an earlier open is never read as this one's.
    openError = 0;
    return levelFileOpen(from, name, openError);
  }

  static std::string readLevel() {
    std::string bytes;
    // Stops at the first negative value, which marks the end.
    for (int byte; (byte = levelFileReadByte()) >= 0;) bytes += static_cast<char>(byte);
    return bytes;
  }

  // What printerFinish says: 0 when the printout got to the device, else why not.
  static int print(const std::string& bytes) {
    printerWrite(bytes.data(), bytes.size());
    return printerFinish();
  }

  fs::path folder;
  fs::path previous;
  // Static because the static helper openLevel writes it.
  static inline int openError = 0;
};

// A 0x1A byte, CR LF, NUL and 0xFF all come through untranslated. After the end, -1 keeps coming.
TEST_F(FilesTest, ReadsEveryByteRawThenTheEndForEver) {
  write("worldal1.vt1", std::string("\x1A\r\n\0\xFF", 5));
  ASSERT_TRUE(openLevel("worldal1.vt1"));
  EXPECT_EQ(readLevel(), std::string("\x1A\r\n\0\xFF", 5));
  EXPECT_EQ(levelFileReadByte(), -1);
  EXPECT_EQ(levelFileReadByte(), -1);
}

struct NameCase {
  std::vector<std::string> present;  // file name, holding its own name; with a final '/' a folder
  const char* wanted;
  const char* found;  // nullptr: not found
  const char* what;
  // Lets the test output show each case by its what text instead of by its raw bytes.
  friend void PrintTo(const NameCase& c, std::ostream* out) { *out << c.what; }
};

class LevelFileNames : public FilesTest, public ::testing::WithParamInterface<NameCase> {
 protected:
  static void expectMatching(const NameCase& c, const std::string& levelsFolder);
};

// The names are made in FOLDER, which the level files are then read from.
void LevelFileNames::expectMatching(const NameCase& c, const std::string& levelsFolder) {
  // Each file holds its own name as its contents, so the bytes read show which candidate was
  // opened.
  for (const std::string& name : c.present) {
    if (name.ends_with('/'))
      fs::create_directory(levelsFolder + "/" + name);
    else
      write(levelsFolder + "/" + name, name);
  }
  // Closed whether or not the open succeeded, before the checks that may end the test.
  const bool opened = openLevel(c.wanted, levelsFolder.c_str());
  const std::string bytes = opened ? readLevel() : "";
  levelFileClose();
  if (c.found == nullptr) {
    EXPECT_FALSE(opened);
    return;
  }
  ASSERT_TRUE(opened);
  EXPECT_EQ(bytes, c.found);
}

TEST_P(LevelFileNames, MatchExactlyFirstThenIgnoringCase) {
  expectMatching(GetParam(), ".");
}

TEST_P(LevelFileNames, MatchTheSameWayInALevelsFolder) {
  fs::create_directory("levels");
  expectMatching(GetParam(), "levels");
}

// When only case-insensitive matches exist, "first name in order" expects WORLDALB.VT1: byte-wise
// 'O' (0x4F) comes before 'o' (0x6F). Folders are never taken, and a longer name or another
// extension never matches.
INSTANTIATE_TEST_SUITE_P(
    Matching, LevelFileNames,
    ::testing::Values(
        NameCase{{"worldal1.vt1"}, "worldal1.vt1", "worldal1.vt1", "exact"},
        NameCase{{"WORLDAL1.VT1"}, "worldal1.vt1", "WORLDAL1.VT1", "upper case"},
        NameCase{{"WorldalA.Vt2"}, "worldalA.vt2", "WorldalA.Vt2", "mixed case"},
        NameCase{{"WORLDAL1.VT1", "worldal1.vt1"}, "worldal1.vt1", "worldal1.vt1", "exact wins"},
        NameCase{{"WORLDALB.VT1", "WorldalB.vt1"},
                 "worldalB.vt1",
                 "WORLDALB.VT1",
                 "first name in order"},
        NameCase{{"WORLDAL1.VT1/", "Worldal1.vt1"},
                 "worldal1.vt1",
                 "Worldal1.vt1",
                 "a folder is no candidate"},
        NameCase{{"WORLDAL1.VT1/"}, "worldal1.vt1", nullptr, "only a folder"},
        NameCase{{"worldal1.vt2"}, "worldal1.vt1", nullptr, "other episode"},
        NameCase{{"worldal1.vt1x"}, "worldal1.vt1", nullptr, "longer name"},
        NameCase{{}, "worldal1.vt1", nullptr, "missing"}),
    test_support::caseName<NameCase>);

// Only a regular file counts, though links are followed to one. A folder, a FIFO and a link to a
// device are refused.
TEST_F(FilesTest, OnlyARegularFileIsALevel) {
  fs::create_directory("worldal1.vt1");
  EXPECT_FALSE(openLevel("worldal1.vt1"));
  // Opening a FIFO for reading waits for a writer, so a FIFO that was opened would hang here.
  ASSERT_EQ(mkfifo("worldal2.vt1", 0600), 0);
  EXPECT_FALSE(openLevel("worldal2.vt1")) << "a FIFO must not block the viewer";
  fs::create_symlink("/dev/zero", "worldal3.vt1");
  EXPECT_FALSE(openLevel("worldal3.vt1"));
  write("target", "ab");
  fs::create_symlink("target", "worldal4.vt1");
  ASSERT_TRUE(openLevel("worldal4.vt1"));
  EXPECT_EQ(readLevel(), "ab");
}

// Why a level file could not be opened, as levelFileOpen gives it and the message ends.
void makeFile(const char* name, const char* bytes) {
  std::ofstream(name, std::ios::binary) << bytes;
}

struct OpenFailure {
  const char* what;
  void (*prepare)();
  const char* folder;  // the levels folder
  int error;           // 0: opened
  const char* reason;  // the end of reportUnopenedLevel's line
  // Permission bits do not stop root, so such a case is skipped there.
  bool asUserOnly;     // root reads any file
};

class LevelFileReasons : public FilesTest, public ::testing::WithParamInterface<OpenFailure> {};

TEST_P(LevelFileReasons, AreKeptAndTold) {
  const OpenFailure& c = GetParam();
  // The check for root comes before prepare, so nothing is made for a skipped case.
  if (c.asUserOnly && geteuid() == 0) GTEST_SKIP() << "root opens it anyway";
  c.prepare();
  const bool opened = openLevel("worldal1.vt1", c.folder);
  levelFileClose();
  EXPECT_EQ(opened, c.error == 0);
  EXPECT_EQ(openError, c.error);
  EXPECT_EQ(!opened, c.error != 0);
  if (c.error != 0) {
    ::testing::internal::CaptureStderr();
    reportUnopenedLevel(c.folder, "worldal1.vt1", openError);
    const std::string message = ::testing::internal::GetCapturedStderr();
    // The message names the folder as an absolute path, even though the test passes "." or
    // "levels".
    EXPECT_TRUE(message.starts_with("levelmap: cannot open the level file worldal1.vt1 in /"))
        << message;
    // The reason follows the last ": ". It is the system's text for an errno value, or "not a
    // regular file".
    EXPECT_TRUE(message.ends_with(std::string(": ") + c.reason + "\n")) << message;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Failures, LevelFileReasons,
    ::testing::Values(
        OpenFailure{"missing", [] {}, ".", ENOENT, "No such file or directory", false},
        OpenFailure{"a link to nothing", [] { fs::create_symlink("gone", "worldal1.vt1"); }, ".",
                    ENOENT, "No such file or directory", false},
        OpenFailure{"a folder", [] { fs::create_directory("worldal1.vt1"); }, ".",
                    levelFileNotRegular, "not a regular file", false},
        OpenFailure{"a FIFO", [] { mkfifo("worldal1.vt1", 0600); }, ".", levelFileNotRegular,
                    "not a regular file", false},
        OpenFailure{"a loop of links",
                    [] {
                      // Two links that lead to each other make any open of either fail with ELOOP.
                      fs::create_symlink("worldal1.vt1", "other");
                      fs::create_symlink("other", "worldal1.vt1");
                    },
                    ".", ELOOP, "Too many levels of symbolic links", false},
        OpenFailure{"the levels folder is a file", [] { makeFile("levels", "x"); }, "levels",
                    ENOTDIR, "Not a directory", false},
        OpenFailure{"no permission",
                    [] {
                      makeFile("worldal1.vt1", "x");
                      fs::permissions("worldal1.vt1", fs::perms::none);
                    },
                    ".", EACCES, "Permission denied", true},
        OpenFailure{"ignoring case: only a loop of links",
                    [] {
                      // A link to itself and a folder under another case. The expected reason is
                      // the loop's ELOOP, not the folder's.
                      fs::create_symlink("WORLDAL1.VT1", "WORLDAL1.VT1");
                      fs::create_directory("Worldal1.vt1");
                    },
                    ".", ELOOP, "Too many levels of symbolic links", false},
        OpenFailure{"ignoring case: only a FIFO", [] { mkfifo("WORLDAL1.VT1", 0600); }, ".",
                    levelFileNotRegular, "not a regular file", false},
        OpenFailure{"ignoring case: a regular file before a FIFO",
                    [] {
                      // A FIFO and a regular file whose names differ in case: the regular file is
                      // opened.
                      mkfifo("WORLDAL1.VT1", 0600);
                      makeFile("WorldaL1.vt1", "x");
                    },
                    ".", 0, "", false},
        OpenFailure{"ignoring case: a folder of the exact name, a file of another",
                    [] {
                      // The exact name is a folder, so the file that matches only when case is
                      // ignored is opened.
                      fs::create_directory("worldal1.vt1");
                      makeFile("WORLDAL1.VT1", "x");
                    },
                    ".", 0, "", false}),
    test_support::caseName<OpenFailure>);

TEST_F(FilesTest, TooManyOpenFilesIsTold) {
  write("worldal1.vt1", "x");
  rlimit old;
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &old), 0);
  // The lowest free descriptor is at the limit, so the next open fails.
  const int lowestFree = dup(0);
  ASSERT_GE(lowestFree, 0);
  close(lowestFree);
  rlimit small = old;
  small.rlim_cur = static_cast<rlim_t>(lowestFree);
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &small), 0);
  const bool opened = openLevel("worldal1.vt1");
  const int error = openError;
  // The limit is put back before the checks, so a failed expectation cannot leave later tests
  // short of descriptors.
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &old), 0);
  EXPECT_FALSE(opened);
  EXPECT_EQ(error, EMFILE);
}

// The lookup that ignores case takes only the ASCII letters as one, whatever the locale: a
// Turkish locale holds 'i' and 'I' apart, and takes the Latin-5 capital dotted I (0xDD) for 'i'.
TEST_F(FilesTest, CaseIsIgnoredInTheAsciiLettersOnlyWhateverTheLocale) {
  // Made inside the test's folder, so the compiled locale is removed with it.
  const std::string locales = (folder / "locales").string();
  fs::create_directory(locales);
  const std::string make =
      "localedef -i tr_TR -f ISO-8859-9 '" + locales + "/tr_TR.ISO-8859-9' >/dev/null 2>&1";
  // localedef may be missing or may fail. The test then runs in the C locale only.
  const bool made = std::system(make.c_str()) == 0;
  // Makes setlocale look in the test's folder for locales.
  setenv("LOCPATH", locales.c_str(), 1);
  const bool turkish = made && std::setlocale(LC_ALL, "tr_TR.ISO-8859-9") != nullptr;
  // (AddressSanitizer's own strcasecmp folds only ASCII, so the locale is asked directly.)
  const bool folds = turkish && std::tolower('I') != 'i' && std::tolower(0xDD) == 'i';
  write("LEVELI.DAT", "upper");
  // A name whose first byte is 0xDD, which the Turkish locale takes for a capital of 'i'.
  write("\xDD.dat", "dotted");
  const bool foundUpper = openLevel("leveli.dat") && readLevel() == "upper";
  levelFileClose();
  const bool foundDotted = openLevel("i.dat");
  levelFileClose();
  // Locale and environment are restored before any check, so later tests run in the C locale.
  std::setlocale(LC_ALL, "C");
  unsetenv("LOCPATH");
  EXPECT_TRUE(foundUpper);
  EXPECT_FALSE(foundDotted);
  // The checks above have already run either way. The skip only records that the Turkish case was
  // not tried.
  if (!folds) GTEST_SKIP() << "no Turkish locale could be made here: checked in the C locale only";
}

// levelmap.prn appears only when a printout finishes, and each finished printout is appended to
// it.
TEST_F(FilesTest, PrinterFileAppearsWithTheFirstPrintoutAndAppends) {
  printerWrite("abc", 3);
  EXPECT_FALSE(fs::exists("levelmap.prn"))
      << "nothing reaches the file before the printout is finished";
  EXPECT_EQ(printerFinish(), 0);
  EXPECT_EQ(read("levelmap.prn"), "abc");
  EXPECT_EQ(print("defg\f"), 0);
  EXPECT_EQ(read("levelmap.prn"), "abcdefg\f");
}

TEST_F(FilesTest, PrinterThatCannotBeOpenedLosesThePrintoutAndTriesAgain) {
  // A folder under the printer's name: the printout fails with EISDIR and is not kept for later.
  fs::create_directory("levelmap.prn");
  EXPECT_EQ(print("lost"), EISDIR);
  fs::remove("levelmap.prn");
  EXPECT_EQ(print("kept"), 0);
  EXPECT_EQ(read("levelmap.prn"), "kept");
}

TEST_F(FilesTest, PrinterKeepsOnlyWholePrintoutsWhenTheDiskFills) {
  print(std::string(11740, 'a'));
  // A file size limit stands in for a full disk: the second printout fails part-way.
  rlimit old;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  // While SIGXFSZ is ignored, a write past the limit fails with EFBIG instead of ending the
  // process.
  const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  // A 16740-byte limit leaves room for 5000 bytes of the second 11740-byte printout.
  small.rlim_cur = 11740 + 5000;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  EXPECT_EQ(print(std::string(11740, 'b')), EFBIG);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &old), 0);
  signal(SIGXFSZ, oldHandler);
  // None of the part-written second printout is left in the file.
  EXPECT_EQ(read("levelmap.prn"), std::string(11740, 'a'));
  // The next printout follows the first directly, with no leftover bytes between them.
  print("c");
  EXPECT_EQ(read("levelmap.prn"), std::string(11740, 'a') + "c");
}

TEST_F(FilesTest, PrinterUnderAFileSizeLimitIsNotKilledAndKeepsWholePrintouts) {
  print(std::string(11740, 'a'));
  rlimit old;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  // signal returns the handler it replaces, so this checks that the default, which ends the
  // process, is in force.
  ASSERT_EQ(signal(SIGXFSZ, SIG_DFL), SIG_DFL) << "the limit must meet the signal's default";
  rlimit small = old;
  small.rlim_cur = 11740 + 5000;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  print(std::string(11740, 'b'));
  // Both printouts fail at the limit, and neither leaves bytes behind.
  print(std::string(11740, 'c'));
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &old), 0);
  sigset_t pending;
  // A SIGXFSZ still pending would strike once unblocked, so none must be left.
  sigpending(&pending);
  EXPECT_FALSE(sigismember(&pending, SIGXFSZ)) << "the signal is left pending";
  EXPECT_EQ(read("levelmap.prn"), std::string(11740, 'a'));
  print("d");
  EXPECT_EQ(read("levelmap.prn"), std::string(11740, 'a') + "d");
}

// The file's name changes between two printouts: the next one goes where the name leads now.
struct NameChange {
  // Run between the two printouts.
  void (*change)();
  const char* printer;  // levelmap.prn afterwards
  const char* kept;     // old.prn afterwards, nullptr: none
  const char* what;
  friend void PrintTo(const NameChange& c, std::ostream* out) { *out << c.what; }
};

class PrinterNameChanges : public FilesTest, public ::testing::WithParamInterface<NameChange> {};

TEST_P(PrinterNameChanges, NextPrintoutFollowsTheName) {
  print("first");
  GetParam().change();
  print("second");
  EXPECT_EQ(read("levelmap.prn"), GetParam().printer);
  if (GetParam().kept != nullptr) {
    EXPECT_EQ(read("old.prn"), GetParam().kept);
  }
}

// When the file is removed, a new one holds only "second". When it is renamed, old.prn keeps
// "first" and a new file is made. When another file takes the name, "second" is appended to that
// file.
INSTANTIATE_TEST_SUITE_P(Between, PrinterNameChanges,
                         ::testing::Values(NameChange{[] {}, "firstsecond", nullptr, "unchanged"},
                                           NameChange{[] { fs::remove("levelmap.prn"); }, "second",
                                                      nullptr, "removed"},
                                           NameChange{[] { fs::rename("levelmap.prn", "old.prn"); },
                                                      "second", "first", "renamed"},
                                           NameChange{[] {
                                                        std::ofstream("old.prn") << "other ";
                                                        fs::rename("old.prn", "levelmap.prn");
                                                      },
                                                      "other second", nullptr, "replaced"}),
                         [](const auto& testCase) { return std::to_string(testCase.index); });

// A FIFO reader on the printer's name that never blocks the test.
int openReader() {
  // A non-blocking read-open of a FIFO succeeds at once, even with no writer.
  return open("levelmap.prn", O_RDONLY | O_NONBLOCK);
}

// An open or a write that waits for a reader would hang the test; the alarm ends it instead.
class PrinterOnAFifo : public FilesTest {
 protected:
  void SetUp() override {
    FilesTest::SetUp();
    ASSERT_EQ(mkfifo("levelmap.prn", 0600), 0);
    // If an open or write hangs, the process is ended after 20 seconds. TearDown cancels the
    // alarm.
    alarm(20);
  }
  void TearDown() override {
    alarm(0);
    FilesTest::TearDown();
  }
};

TEST_F(PrinterOnAFifo, WithoutAReaderLosesThePrintoutAndTriesAgain) {
  // With no reader, the FIFO cannot be opened for writing without waiting, so the printout fails
  // with ENXIO.
  EXPECT_EQ(print("lost"), ENXIO);
  const int reader = openReader();
  ASSERT_GE(reader, 0);
  EXPECT_EQ(print("delivered"), 0);
  EXPECT_EQ(test_support::availableBytes(reader), "delivered");
  close(reader);
}

TEST_F(PrinterOnAFifo, WhoseReaderLeftLosesThePrintoutWithoutDying) {
  // Under the default handler, writing to a FIFO whose reader has gone would end the process.
  ASSERT_EQ(signal(SIGPIPE, SIG_DFL), SIG_DFL) << "the reader's leaving must meet the default";
  int reader = openReader();
  ASSERT_GE(reader, 0);
  print("one");
  EXPECT_EQ(test_support::availableBytes(reader), "one");
  close(reader);
  // The reader has left: the write fails with EPIPE and the test process lives on.
  EXPECT_EQ(print("lost"), EPIPE);
  sigset_t pending;
  sigpending(&pending);
  EXPECT_FALSE(sigismember(&pending, SIGPIPE)) << "the signal is left pending";
  // A new reader gets only the next printout, never the lost one.
  reader = openReader();
  ASSERT_GE(reader, 0);
  print("two");
  EXPECT_EQ(test_support::availableBytes(reader), "two");
  close(reader);
}

TEST_F(PrinterOnAFifo, WhoseReaderStallsTimesOutInsteadOfHanging) {
  const int reader = openReader();
  ASSERT_GE(reader, 0);
  // Far more than a pipe holds, none of it read.
  int timedOut = 0;
  // Six printouts of 11740 bytes, 70440 bytes in all, with the reader taking nothing.
  for (int i = 0; i < 6; ++i) timedOut += print(std::string(11740, 'x')) == ETIMEDOUT ? 1 : 0;
  EXPECT_GT(timedOut, 0);
  const std::string taken = test_support::availableBytes(reader);
  EXPECT_GT(taken.size(), 0u);
  // Some bytes reached the pipe, but not all of them.
  EXPECT_LT(taken.size(), 6u * 11740u);
  close(reader);
}

TEST_F(FilesTest, PrinterWaitsForAnotherViewersAppendThenGivesUp) {
  print("first ");
  // Stands in for another viewer that holds the file's exclusive flock while appending.
  const int other = open("levelmap.prn", O_WRONLY);
  ASSERT_GE(other, 0);
  ASSERT_EQ(flock(other, LOCK_EX), 0);
  // The printer waits for the lock, gives up with ETIMEDOUT and writes nothing.
  EXPECT_EQ(print("while locked"), ETIMEDOUT);
  EXPECT_EQ(read("levelmap.prn"), "first ") << "written into another viewer's append";
  flock(other, LOCK_UN);
  close(other);
  // Once the lock is released, printouts append again after the earlier contents.
  print("after");
  EXPECT_EQ(read("levelmap.prn"), "first after");
}

TEST_F(FilesTest, PrinterOnAFullDeviceDoesNotStopTheViewer) {
  // Every write to /dev/full fails with ENOSPC.
  fs::create_symlink("/dev/full", "levelmap.prn");
  EXPECT_EQ(print(std::string(11740, 'x')), ENOSPC);
  print(std::string(11740, 'y'));
  // The link itself is left in place rather than replaced by a regular file.
  EXPECT_EQ(fs::read_symlink("levelmap.prn"), "/dev/full") << "the device stays where it was";
}

}  // namespace
