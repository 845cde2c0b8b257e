// The export runs on in-memory files: a failure at each step of a write, what stands at a target
// and which way it is written, and --export-all going on past a page it cannot write.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "../fake_export_files.h"
#include "../fake_platform.h"
#include "case_name.h"
#include "export.h"

namespace {

// A whole level whose first two cells are set, so that no run tells of a short file.
const std::vector<std::uint8_t> levelBytes = [] {
  // Drives exportLevel and exportEveryLevel on the fake platform and an in-memory export file
  // system whose recorded call list shows each step a write takes. Every fixture resets both
  // fakes, registers one complete level file and marks the current folder as existing; cases then
  // seed targets, links, FIFOs, devices or a failing step. captured collects the exit status and
  // both output streams around a run, and levelText rebuilds the expected text by loading the same
  // level and writing it to memory. The suites cover replacement through a temporary file and
  // rename, in-place writes, refusals with their reasons, and --export-all going on past
  // unwritable pages.
  std::vector<std::uint8_t> bytes(levelFileBytes);
  const std::uint8_t head[] = {0x41, 0x1E, 0xDB, 0x4F};
  std::copy(std::begin(head), std::end(head), bytes.begin());
  return bytes;
}();

struct RunResult {
  int status;
  std::string told;    // standard error
  std::string listed;  // standard output
};

// Standard output is read into listed first; standard error is read inside the braced return,
// which fills status, told and listed in member order.
template <class Export>
RunResult captured(Export run) {
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  const int status = run();
  const std::string listed = ::testing::internal::GetCapturedStdout();
  return {status, ::testing::internal::GetCapturedStderr(), listed};
}

RunResult exportTo(const char* target, ExportFormat format = ExportFormat::txt) {
  return captured([&] { return exportLevel({'1', '1'}, {format, nullptr, 1, "."}, target); });
}

RunResult exportAll(ExportFormat format) {
  return captured([&] { return exportEveryLevel({format, nullptr, 1, "."}, "out"); });
}

// The text export of the level the runs load, as every written target must hold it.
std::string levelText() {
  LevelMap map;
  // Loads through the fake platform, so it works only after SetUp has registered worldal1.vt1.
  EXPECT_TRUE(loadLevel(".", "worldal1.vt1", map).opened);
  char* buffer = nullptr;
  std::size_t size = 0;
  std::FILE* out = open_memstream(&buffer, &size);
  const PcFont font{};
  EXPECT_TRUE(writeMap(map, ExportFormat::txt, font, out));
  std::fclose(out);
  std::string text(buffer, size);
  std::free(buffer);
  return text;
}

// The calls that write the target, from its first look on (the levels folder's name comes first).
std::vector<std::string> writeCalls() {
  const std::vector<std::string>& calls = fakeExportCalls();
  auto first = calls.begin();
  while (first != calls.end() && first->rfind("status ", 0) != 0) ++first;
  return {first, calls.end()};
}

class ExportWrites : public ::testing::Test {
 protected:
  void SetUp() override {
    fakeReset();
    fakeExportFilesReset();
    fakeFile("worldal1.vt1", levelBytes);
    // Registering "." is why "." appears in the path lists that the step and folder tests expect.
    fakeExportFolder(".");
  }
};

struct StepCase {
  const char* what;
  ExportStep step;
  int error;
  std::vector<std::string> calls;
};

class WriteSteps : public ExportWrites, public ::testing::WithParamInterface<StepCase> {};

// A file replaced is whole or untouched, whichever step fails, and no temporary file is left.
TEST_P(WriteSteps, AFailedStepKeepsTheFileAndLeavesNoTemporary) {
  const StepCase& c = GetParam();
  fakeExportFile("map.txt", "earlier export", 0640);
  // Arms the one step of this case to fail with c.error; every step before it runs normally.
  fakeExportFail(c.step, c.error);
  const RunResult run = exportTo("map.txt");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.told,
            std::string("levelmap: cannot write map.txt: ") + std::strerror(c.error) + "\n");
  EXPECT_EQ(fakeExportContents("map.txt"), "earlier export");
  // Only "." and map.txt remain: no temporary file survives, whichever step failed.
  EXPECT_EQ(fakeExportPaths(), (std::vector<std::string>{".", "map.txt"}));
  EXPECT_EQ(writeCalls(), c.calls);
}

// What every replacement of an existing file does first: look at the target, resolve its name,
// then create the temporary beside it.
const std::vector<std::string> upToTheTemporary = {"status map.txt", "resolve map.txt",
                                                   "temporary map.txt"};

std::vector<std::string> upToTheTemporaryAnd(const std::vector<std::string>& more) {
  std::vector<std::string> calls = upToTheTemporary;
  calls.insert(calls.end(), more.begin(), more.end());
  return calls;
}

// Each list shows how far the write got: a failed write closes and removes the temporary without a
// sync, a failed sync or close still closes and removes it, and a failed rename records the rename
// as its last call.
INSTANTIATE_TEST_SUITE_P(
    Steps, WriteSteps,
    ::testing::Values(StepCase{"the temporary file", ExportStep::temporary, EACCES,
                               upToTheTemporary},
                      StepCase{"a write", ExportStep::write, ENOSPC,
                               upToTheTemporaryAnd({"close", "remove .levelmap-fake"})},
                      StepCase{"the sync", ExportStep::sync, EIO,
                               upToTheTemporaryAnd({"sync", "close", "remove .levelmap-fake"})},
                      StepCase{"the close", ExportStep::close, EDQUOT,
                               upToTheTemporaryAnd({"sync", "close", "remove .levelmap-fake"})},
                      StepCase{"the rename", ExportStep::rename, EXDEV,
                               upToTheTemporaryAnd({"sync", "close", "rename map.txt"})}),
    test_support::caseName<StepCase>);

TEST_F(ExportWrites, AReplacedFileIsRenamedIntoPlaceWithItsModes) {
  fakeExportFile("map.txt", "earlier export", 0640);
  const RunResult run = exportTo("map.txt");
  EXPECT_EQ(run.status, 0) << run.told;
  EXPECT_EQ(fakeExportContents("map.txt"), levelText());
  // 0640 carries over from the replaced file instead of coming from the umask.
  EXPECT_EQ(fakeExportMode("map.txt"), 0640u);
  EXPECT_EQ(writeCalls(), upToTheTemporaryAnd({"sync", "close", "rename map.txt"}));
}

// What stands at a target decides how it is written: in place, through a temporary file, or not
// at all, with the reason.
struct TargetCase {
  const char* what;
  void (*prepare)();
  const char* target;
  const char* told;  // the reason after "cannot write TARGET: "; nullptr: written
  std::vector<std::string> calls;
  const char* holder;  // where the map is to be found afterwards; nullptr: nowhere
};

class Targets : public ExportWrites, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(Targets, AreWrittenTheirOwnWay) {
  const TargetCase& c = GetParam();
  c.prepare();
  const RunResult run = exportTo(c.target);
  if (c.told == nullptr) {
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.told, "");
  } else {
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.told, std::string("levelmap: cannot write ") + c.target + ": " + c.told + "\n");
  }
  EXPECT_EQ(writeCalls(), c.calls);
  if (c.holder != nullptr) {
    EXPECT_EQ(fakeExportContents(c.holder), levelText());
  }
  for (const std::string& path : fakeExportPaths())
    EXPECT_EQ(path.find(".levelmap-"), std::string::npos) << "a temporary file is left: " << path;
}

// A missing target skips resolve and goes straight to a temporary file. FIFOs, devices and folders
// are opened in place, with no temporary or rename. A link is resolved and its file is replaced. A
// failed look, a failed resolve or a loop of links ends the run at that call.
INSTANTIATE_TEST_SUITE_P(
    Kinds, Targets,
    ::testing::Values(TargetCase{"nothing there: a new file",
                                 [] {},
                                 "map.txt",
                                 nullptr,
                                 {"status map.txt", "temporary map.txt", "sync", "close",
                                  "rename map.txt"},
                                 "map.txt"},
                      TargetCase{"a FIFO that is read: in place",
                                 [] { fakeExportFifo("map.txt", true); },
                                 "map.txt",
                                 nullptr,
                                 {"status map.txt", "open map.txt", "close"},
                                 "map.txt"},
                      TargetCase{"a FIFO that nothing reads: refused",
                                 [] { fakeExportFifo("map.txt", false); },
                                 "map.txt",
                                 "a FIFO that nothing reads",
                                 {"status map.txt", "open map.txt"},
                                 nullptr},
                      TargetCase{"a device: in place",
                                 [] { fakeExportDevice("tty"); },
                                 "tty",
                                 nullptr,
                                 {"status tty", "open tty", "close"},
                                 "tty"},
                      TargetCase{"a folder",
                                 [] { fakeExportFolder("map.txt"); },
                                 "map.txt",
                                 "Is a directory",
                                 {"status map.txt", "open map.txt"},
                                 nullptr},
                      TargetCase{"a target that cannot be looked at",
                                 [] { fakeExportFail(ExportStep::status, EACCES); },
                                 "map.txt",
                                 "Permission denied",
                                 {"status map.txt"},
                                 nullptr},
                      TargetCase{"a file whose name cannot be resolved",
                                 [] {
                                   fakeExportFile("map.txt", "old");
                                   fakeExportFail(ExportStep::resolve, ENAMETOOLONG, "map.txt");
                                 },
                                 "map.txt",
                                 "File name too long",
                                 {"status map.txt", "resolve map.txt"},
                                 nullptr},
                      TargetCase{"a link to a file: the file replaced",
                                 [] {
                                   fakeExportFile("sub/real.txt", "old");
                                   fakeExportLink("sub/map.txt", "real.txt");
                                 },
                                 "sub/map.txt",
                                 nullptr,
                                 {"status sub/map.txt", "resolve sub/map.txt",
                                  "temporary sub/real.txt", "sync", "close", "rename sub/real.txt"},
                                 "sub/real.txt"},
                      TargetCase{"a link to nothing: the file it names made",
                                 [] { fakeExportLink("sub/map.txt", "made.txt"); },
                                 "sub/map.txt",
                                 nullptr,
                                 {"status sub/map.txt", "temporary sub/made.txt", "sync", "close",
                                  "rename sub/made.txt"},
                                 "sub/made.txt"},
                      TargetCase{"a loop of links",
                                 [] {
                                   fakeExportLink("a.txt", "b.txt");
                                   fakeExportLink("b.txt", "a.txt");
                                 },
                                 "a.txt",
                                 "Too many levels of symbolic links",
                                 {"status a.txt"},
                                 nullptr}),
    test_support::caseName<TargetCase>);

// The target "-" is checked against the fake's terminal flag; this refusal exits 2, not the 1 of a
// failed write, and prints nothing.
TEST_F(ExportWrites, ABinaryFormatIsNotWrittenToATerminal) {
  fakeStandardOutputTerminal(true);
  const RunResult run = exportTo("-", ExportFormat::png);
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.told,
            "levelmap: will not write a PNG picture to a terminal; redirect it to a file\n");
  EXPECT_EQ(run.listed, "");
}

// --export-all: a page that cannot be written is told, the other levels are written, exit 1.
struct PageCase {
  const char* what;
  void (*prepare)();
  const char* told;
};

class EveryLevel : public ExportWrites, public ::testing::WithParamInterface<PageCase> {
 protected:
  // Three levels in all; each case makes only worldal2's page unwritable, so the first and third
  // must still be listed and written.
  void SetUp() override {
    ExportWrites::SetUp();
    fakeFile("worldal2.vt1", levelBytes);
    fakeFile("worldal3.vt1", levelBytes);
  }
};

TEST_P(EveryLevel, GoesOnPastAPageItCannotWrite) {
  const PageCase& c = GetParam();
  c.prepare();
  const RunResult run = exportAll(ExportFormat::txt);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.told, c.told);
  EXPECT_EQ(run.listed, "out/worldal1.vt1.txt\nout/worldal3.vt1.txt\n");
  EXPECT_EQ(fakeExportContents("out/worldal1.vt1.txt"), levelText());
  EXPECT_EQ(fakeExportContents("out/worldal3.vt1.txt"), levelText());
}

INSTANTIATE_TEST_SUITE_P(
    Pages, EveryLevel,
    ::testing::Values(
        PageCase{"a FIFO that nothing reads",
                 [] {
                   fakeExportFolder("out");
                   fakeExportFifo("out/worldal2.vt1.txt", false);
                 },
                 "levelmap: cannot write out/worldal2.vt1.txt: a FIFO that nothing reads\n"},
        PageCase{"a folder", [] { fakeExportFolder("out/worldal2.vt1.txt"); },
                 "levelmap: cannot write out/worldal2.vt1.txt: Is a directory\n"}),
    test_support::caseName<PageCase>);

// The gallery's index leads only to the pages that were written, and one that cannot be written
// is told after the pages.
TEST_F(ExportWrites, TheIndexLeadsOnlyToThePagesWritten) {
  fakeFile("worldal2.vt1", levelBytes);
  fakeExportFolder("out");
  // Pages are written first and index.html last, so the refused page can be kept out of both the
  // listing and the index's links.
  fakeExportFifo("out/worldal2.vt1.html", false);
  const RunResult run = exportAll(ExportFormat::html);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.told, "levelmap: cannot write out/worldal2.vt1.html: a FIFO that nothing reads\n");
  EXPECT_EQ(run.listed, "out/worldal1.vt1.html\nout/index.html\n");
  const std::string index = fakeExportContents("out/index.html");
  EXPECT_NE(index.find("href=\"worldal1.vt1.html\""), std::string::npos);
  EXPECT_EQ(index.find("worldal2"), std::string::npos);

  // Only the export files are reset; both level files stay, so the second run exports both pages
  // again and only the index is refused.
  fakeExportFilesReset();
  fakeExportFolder(".");
  fakeExportFifo("out/index.html", false);
  const RunResult indexRefused = exportAll(ExportFormat::html);
  EXPECT_EQ(indexRefused.status, 1);
  EXPECT_EQ(indexRefused.told,
            "levelmap: cannot write out/index.html: a FIFO that nothing reads\n");
  EXPECT_EQ(indexRefused.listed, "out/worldal1.vt1.html\nout/worldal2.vt1.html\n");
  // worldal2's page is still written even though the index that would link to it is refused.
  EXPECT_TRUE(fakeExportExists("out/worldal2.vt1.html"));
}

TEST_F(ExportWrites, AFolderThatCannotBeMadeEndsTheRun) {
  // Making out fails, so no page is attempted, nothing is listed and no path beyond "." exists.
  fakeExportFail(ExportStep::folder, EACCES);
  const RunResult run = exportAll(ExportFormat::txt);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.told, "levelmap: cannot make the folder out: Permission denied\n");
  EXPECT_EQ(run.listed, "");
  EXPECT_EQ(fakeExportPaths(), std::vector<std::string>{"."});
}

}  // namespace
