// The save record on the fake platform: files of every size, and each file step failing in every
// way.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "case_name.h"
#include "fake_platform.h"
#include "platform.h"
#include "slotpatch.h"

namespace {

// A runtime-error end leaves the screen uncleared, so the tests expect this prompt followed by the
// echoed "1\r\n".
const std::string prompt = "Bitte Programmnummer (1-9) angeben:";

using fake::bytes;
using fake::patched;

// Each test types "1\r", so each one works on "saved1.ck1".
class SaveFile : public testing::Test {
 protected:
  void SetUp() override {
    fake::reset();
    resetSlotPatcher();
    fake::state.keys = "1\r";
  }
};

// Offset 51, which lies between the two patched bytes, keeps in the record the value read from the
// file.
TEST_F(SaveFile, OfExactly92BytesChangesOnlyOffsets50And52) {
  fake::state.files["saved1.ck1"] = bytes(92);
  EXPECT_EQ(fake::run(), 0);
  EXPECT_EQ(fake::state.files["saved1.ck1"], patched(bytes(92)));
  EXPECT_EQ(patcher.saveRecord.bytes[51], bytes(92)[51]);
}

// The comparison runs over all 500 bytes, so nothing after offset 91 may be lost or changed by the
// write-back.
TEST_F(SaveFile, LongerKeepsEverythingBehindOffset91) {
  fake::state.files["saved1.ck1"] = bytes(500);
  EXPECT_EQ(fake::run(), 0);
  EXPECT_EQ(fake::state.files["saved1.ck1"], patched(bytes(500)));
}

// A file that is already patched takes the normal path: it is written back, the closing text is
// shown, and one pause follows.
TEST_F(SaveFile, AlreadyPatchedIsWrittenBackUnchangedWithTheClosingText) {
  fake::state.files["saved1.ck1"] = patched(bytes(92));
  EXPECT_EQ(fake::run(), 0);
  EXPECT_EQ(fake::state.files["saved1.ck1"], patched(bytes(92)));
  EXPECT_EQ(fake::state.screen.rfind("So fertig", 0), 0u);
  EXPECT_EQ(fake::state.pauses.size(), 1u);
}

struct SizeCase {
  std::string what;
  int size;
};

// Every size below 92, from an empty file to a file one byte short.
std::vector<SizeCase> sizeCases() {
  std::vector<SizeCase> cases;
  for (int size : {0, 1, 50, 91}) cases.push_back(SizeCase{std::to_string(size) + " bytes", size});
  return cases;
}

class ShortSaveFile : public SaveFile, public testing::WithParamInterface<SizeCase> {};

// The read count is size + 1, one read for each byte and one that finds the end: a 50-byte file
// gives 51 reads. The file stays as it was, and no closing text or pause follows.
TEST_P(ShortSaveFile, ReportsError100AndIsLeftAsItWas) {
  int size = GetParam().size;
  fake::state.files["saved1.ck1"] = bytes(static_cast<std::size_t>(size));
  EXPECT_EQ(fake::run(), 100);
  EXPECT_EQ(fake::state.report, "Runtime error 100 at 0001:0010.\r\n");
  EXPECT_EQ(fake::state.screen, prompt + "1\r\n");
  EXPECT_EQ(fake::state.files["saved1.ck1"], bytes(static_cast<std::size_t>(size)));
  EXPECT_EQ(fake::state.stepCounts[static_cast<int>(fake::Step::readByte)], size + 1);
  EXPECT_TRUE(fake::state.pauses.empty());
}

INSTANTIATE_TEST_SUITE_P(Sizes, ShortSaveFile, testing::ValuesIn(sizeCases()),
                         test_support::caseName<SizeCase>);

// Every file step after the first open, failing in every way the error numbers tell apart.
struct FailingStep {
  const char* what;
  fake::Step step;
  int occurrence;
  bool reading;
  const char* location;
};

// WriteOfOffset50 fails the 51st write, because offset 50 is the 51st byte. A close fails as its
// first call after reading and as its second after writing.
const FailingStep failingSteps[] = {
    {"FirstRead", fake::Step::readByte, 1, true, "0001:0010"},
    {"LastRead", fake::Step::readByte, 92, true, "0001:0010"},
    {"CloseAfterReading", fake::Step::close, 1, true, "0001:0020"},
    {"OpenForWriting", fake::Step::openForWriting, 1, false, "0001:0030"},
    {"FirstWrite", fake::Step::writeByte, 1, false, "0001:0040"},
    {"WriteOfOffset50", fake::Step::writeByte, 51, false, "0001:0040"},
    {"LastWrite", fake::Step::writeByte, 92, false, "0001:0040"},
    {"CloseAfterWriting", fake::Step::close, 2, false, "0001:0050"},
};

// Code is what the failing step gives. OnRead and onWrite differ only for EIO (161 against 160),
// and ESTALE reaches the report as its own number.
struct Cause {
  const char* what;
  int code;
  int onRead;
  int onWrite;
};

const Cause causes[] = {
    {"EndOfFile", platform::endOfFile, 100, 100},
    {"ShortWrite", platform::shortWrite, 101, 101},
    {"DiskFull", ENOSPC, 101, 101},
    {"QuotaExceeded", EDQUOT, 101, 101},
    {"WriteProtected", EROFS, 150, 150},
    {"NoMedium", ENOMEDIUM, 152, 152},
    {"NoSuchDevice", ENXIO, 152, 152},
    {"DeviceGone", ENODEV, 152, 152},
    {"DeviceFault", EIO, 161, 160},
    {"AccessDenied", EACCES, 13, 13},
    {"BadDescriptor", EBADF, 9, 9},
    {"FileSizeLimit", EFBIG, 101, 101},
    {"StaleHandle", ESTALE, ESTALE, ESTALE},
};

// Every step with every cause.
struct StepFailureCase {
  std::string what;
  FailingStep failing;
  Cause cause;
};

// With 8 steps and 13 causes this gives 104 cases; caseName turns the blank between the two names
// into '_'.
std::vector<StepFailureCase> stepFailureCases() {
  std::vector<StepFailureCase> cases;
  for (const FailingStep& failing : failingSteps)
    for (const Cause& cause : causes)
      cases.push_back(
          StepFailureCase{std::string(failing.what) + " " + cause.what, failing, cause});
  return cases;
}

class FileStepFailure : public SaveFile, public testing::WithParamInterface<StepFailureCase> {};

TEST_P(FileStepFailure, StopsWithTheReportAndLosesNothing) {
  const FailingStep& failing = GetParam().failing;
  const Cause& cause = GetParam().cause;
  // Status and report carry the same number, printed with three digits, so 9 reads "009".
  int number = failing.reading ? cause.onRead : cause.onWrite;
  // With 200 bytes, no read reaches the end of the file before the step that is made to fail.
  fake::state.files["saved1.ck1"] = bytes(200);
  fake::failStep(failing.step, failing.occurrence, cause.code);

  EXPECT_EQ(fake::run(), number);

  char report[64];
  std::snprintf(report, sizeof report, "Runtime error %03d at %s.\r\n", number, failing.location);
  EXPECT_EQ(fake::state.report, report);
  EXPECT_EQ(fake::state.screen, prompt + "1\r\n");  // no closing text
  EXPECT_TRUE(fake::state.pauses.empty());
  EXPECT_EQ(fake::state.files["saved1.ck1"], bytes(200));
  ASSERT_FALSE(fake::state.steps.empty());
  EXPECT_EQ(fake::state.steps.back().step, failing.step);  // no file step after the failing one
  // The count equals the occurrence, so the failing call was the one that was asked for.
  EXPECT_EQ(fake::state.stepCounts[static_cast<int>(failing.step)], failing.occurrence);
}

INSTANTIATE_TEST_SUITE_P(EveryStepEveryCause, FileStepFailure,
                         testing::ValuesIn(stepFailureCases()),
                         test_support::caseName<StepFailureCase>);

}  // namespace
