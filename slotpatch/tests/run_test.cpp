// The run on the fake platform: the save file's name, the texts on screen, the four ends, the user
// break.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "case_name.h"
#include "fake_platform.h"
#include "slotpatch.h"

namespace {

// The prompt is shown with no line end of its own; the screen checks add the echoed keys after it,
// and "\r\n" only where the line was taken with Enter.
const std::string prompt = "Bitte Programmnummer (1-9) angeben:";
// In the not-present end the screen holds only this text: the second clear leaves nothing of the
// prompt and the echo.
const std::string notPresent = "Fehler !! Programmnummer nicht vorhanden.\r\n";
// Compared whole against the screen, so every blank, "\r\n" and the lone "\x81" byte must stay
// exactly as written.
const std::string closing =
    "So fertig , jetzt kann`s losgehen.\r\n"
    "\r\n"
    "Bitte vergessen Sie nicht den Betrag an die genannte Adresse zu\r\n"
    "\x81"
    "berweisen. \r\n"
    "             Ciao.......\r\n";

// Byte i is first + i, wrapping past 255, so bytes(92) holds 0 to 91 and a patched 255 at offset
// 50 or 52 differs from what was there before.
std::vector<unsigned char> bytes(std::size_t size, unsigned char first = 0) {
  std::vector<unsigned char> file(size);
  for (std::size_t i = 0; i < size; ++i) file[i] = static_cast<unsigned char>(first + i);
  return file;
}

// The fake platform and the patcher keep their state in globals, so each test starts by resetting
// both.
class Run : public testing::Test {
 protected:
  void SetUp() override {
    fake::reset();
    resetSlotPatcher();
  }
};

struct NameCase {
  const char* what;
  std::string keys;
  std::string fileName;
};

const std::string u = "\xC3\xBC";

std::string repeat(const std::string& text, int times) {
  std::string result;
  for (int i = 0; i < times; ++i) result += text;
  return result;
}

// The name is "saved", the line and ".ck1", cut to 79 characters: 70 nines give 5 + 70 + 4 = 79,
// 71 nines lose the "1", 126 eights keep 74. A two-byte UTF-8 character counts once, so 72 of them
// give 5 + 72 + 2 = 79 characters in 151 bytes. The backspace and the arrow key in EditedLine
// change the line before it is used.
const NameCase nameCases[] = {
    {"EmptyLine", "\r", "saved.ck1"},
    {"One", "1\r", "saved1.ck1"},
    {"TenIsNotRangeChecked", "10\r", "saved10.ck1"},
    {"Letter", "x\r", "savedx.ck1"},
    {"BlanksKept", " 1 a \r", "saved 1 a .ck1"},
    {"FolderInName", "../sub/2\r", "saved../sub/2.ck1"},
    {"CaseKept", "AbC\r", "savedAbC.ck1"},
    {"SeventyCharactersFitExactly", std::string(70, '9') + "\r",
     "saved" + std::string(70, '9') + ".ck1"},
    {"SeventyOneLoseTheLastDigit", std::string(71, '9') + "\r",
     "saved" + std::string(71, '9') + ".ck"},
    {"LongLineKeepsSeventyFour", std::string(126, '8') + "\r", "saved" + std::string(74, '8')},
    {"Utf8CountsCharacters", repeat(u, 70) + "\r", "saved" + repeat(u, 70) + ".ck1"},
    {"Utf8CutAtCharacters", repeat(u, 72) + "\r", "saved" + repeat(u, 72) + ".c"},
    {"EditedLine",
     "12\x7F"
     "3\x1B[D\r",
     "saved13.ck1"},
    {"LastLineWithoutLineEnd", "12", "saved12.ck1"},
};

class SaveFileName : public Run, public testing::WithParamInterface<NameCase> {};

TEST_P(SaveFileName, IsBuiltFromTheTypedLine) {
  const NameCase& c = GetParam();
  fake::state.keys = c.keys;
  // Only the expected name exists, so a wrong name would end in the not-present end and offset 50
  // would not turn 255.
  fake::state.files[c.fileName] = bytes(92);
  EXPECT_EQ(fake::run(), 0);
  ASSERT_FALSE(fake::state.steps.empty());
  EXPECT_EQ(fake::state.steps.front().name, c.fileName);
  EXPECT_LE(patcher.saveFile.length, 79);
  EXPECT_EQ(fake::state.files[c.fileName][50], 255);
}

INSTANTIATE_TEST_SUITE_P(Lines, SaveFileName, testing::ValuesIn(nameCases),
                         test_support::caseName<NameCase>);

// Only offsets 50 and 52 become 255; the screen is cleared twice, shows just the closing text,
// then waits one pause of 10000.
TEST_F(Run, NormalEndPatchesShowsClosingTextAndPausesTenSeconds) {
  fake::state.keys = "1\r";
  fake::state.files["saved1.ck1"] = bytes(92);
  EXPECT_EQ(fake::run(), 0);
  std::vector<unsigned char> expected = bytes(92);
  expected[50] = 255;
  expected[52] = 255;
  EXPECT_EQ(fake::state.files["saved1.ck1"], expected);
  EXPECT_EQ(fake::state.screen, closing);
  EXPECT_EQ(fake::state.clears, 2);
  EXPECT_EQ(fake::state.pauses, std::vector<int>{10000});
  EXPECT_EQ(fake::state.report, "");
}

// The count is 1 + 92 + 1 + 1 + 92 + 1 = 188: the open at 0, reads at 1 to 92, the close at 93,
// the second open at 94, writes at 95 to 186 and the last close at 187.
TEST_F(Run, FileStepsRunInOrderAndOpenTheSameNameTwice) {
  fake::state.keys = "3\r";
  fake::state.files["saved3.ck1"] = bytes(92);
  EXPECT_EQ(fake::run(), 0);
  const std::vector<fake::LoggedStep>& steps = fake::state.steps;
  ASSERT_EQ(steps.size(), 1u + 92u + 1u + 1u + 92u + 1u);
  EXPECT_EQ(steps[0].step, fake::Step::openExisting);
  EXPECT_EQ(steps[1].step, fake::Step::readByte);
  EXPECT_EQ(steps[92].step, fake::Step::readByte);
  EXPECT_EQ(steps[93].step, fake::Step::close);
  EXPECT_EQ(steps[94].step, fake::Step::openForWriting);
  EXPECT_EQ(steps[94].name, "saved3.ck1");
  EXPECT_EQ(steps[95].step, fake::Step::writeByte);
  EXPECT_EQ(steps[186].step, fake::Step::writeByte);
  EXPECT_EQ(steps[187].step, fake::Step::close);
}

// With no such file, only the failed open is logged, no file is created and the message shows
// without a pause.
TEST_F(Run, NotPresentEndShowsOnlyTheMessageAtOnce) {
  fake::state.keys = "7\r";
  EXPECT_EQ(fake::run(), 0);
  EXPECT_EQ(fake::state.screen, notPresent);
  EXPECT_EQ(fake::state.clears, 2);
  EXPECT_TRUE(fake::state.pauses.empty());
  EXPECT_EQ(fake::state.steps.size(), 1u);
  EXPECT_TRUE(fake::state.files.empty());
}

// Each pass starts from a fresh fake, and every error number on the first open gives the same end
// with the file untouched and no runtime error report.
TEST_F(Run, AnyFailureOfTheFirstOpenIsTheNotPresentEnd) {
  for (int code : {EACCES, EROFS, EMFILE, EIO, EISDIR, ENOTDIR}) {
    SCOPED_TRACE(code);
    fake::reset();
    fake::state.keys = "1\r";
    fake::state.files["saved1.ck1"] = bytes(92);
    fake::failStep(fake::Step::openExisting, 1, code);
    EXPECT_EQ(fake::run(), 0);
    EXPECT_EQ(fake::state.screen, notPresent);
    EXPECT_EQ(fake::state.files["saved1.ck1"], bytes(92));
    EXPECT_EQ(fake::state.report, "");
  }
}

// Status 255, and the screen keeps the typed "12" followed by "^C". A file for the typed digits
// exists, yet no file step is taken.
TEST_F(Run, BreakAtThePromptOpensNoFile) {
  fake::state.keys =
      "12\x03"
      "3\r";
  fake::state.files["saved12.ck1"] = bytes(92);
  EXPECT_EQ(fake::run(), 255);
  EXPECT_EQ(fake::state.screen, prompt + "12^C\r\n");
  EXPECT_TRUE(fake::state.steps.empty());
  EXPECT_EQ(fake::state.files["saved12.ck1"], bytes(92));
}

// The prompt ends without a line: no save file is opened, whatever was typed.
struct NoLineCase {
  const char* what;
  std::string keys;
  bool hangUp;
  int status;
  std::string screen;
  std::string errors;
};

// A hang-up ends with 129 and leaves the echo without a line end. An input that ends at once ends
// with 1, adds "\r\n" and writes its message to standard error.
const NoLineCase noLineCases[] = {
    {"hang-up after a slot was typed", "1", true, 129, prompt + "1", ""},
    {"hang-up before any key", "", true, 129, prompt, ""},
    {"input that ends at once", "", false, 1, prompt + "\r\n",
     "slotpatch: the input ended before a slot number was given\n"},
};

class NoLine : public Run, public testing::WithParamInterface<NoLineCase> {};

TEST_P(NoLine, OpensNoSaveFile) {
  const NoLineCase& c = GetParam();
  fake::state.keys = c.keys;
  fake::state.hangUpAtEnd = c.hangUp;
  // Files exist for a typed "1" and for an empty line, so any open taken would be logged.
  fake::state.files["saved1.ck1"] = bytes(92);
  fake::state.files["saved.ck1"] = bytes(92);
  EXPECT_EQ(fake::run(), c.status);
  EXPECT_TRUE(fake::state.steps.empty());
  EXPECT_EQ(fake::state.screen, c.screen);
  EXPECT_EQ(fake::state.errors, c.errors);
  EXPECT_EQ(fake::state.report, "");
  EXPECT_TRUE(fake::state.pauses.empty());
}

INSTANTIATE_TEST_SUITE_P(Ends, NoLine, testing::ValuesIn(noLineCases),
                         test_support::caseName<NoLineCase>);

// The break takes effect only once the closing text is due: both offsets are already patched, the
// screen was cleared, and no pause follows.
TEST_F(Run, BreakAfterEnterActsAtTheClosingTextWithTheFilePatched) {
  fake::state.keys = "1\r";
  fake::state.files["saved1.ck1"] = bytes(92);
  fake::state.breakAfterLine = true;
  EXPECT_EQ(fake::run(), 255);
  EXPECT_EQ(fake::state.files["saved1.ck1"][50], 255);
  EXPECT_EQ(fake::state.files["saved1.ck1"][52], 255);
  EXPECT_EQ(fake::state.screen, "^C\r\n");  // cleared, then the first line of text gives way
  EXPECT_TRUE(fake::state.pauses.empty());
}

// No file exists, so the not-present message would be due; the break shows "^C" in its place.
TEST_F(Run, BreakAfterEnterReplacesTheNotPresentMessage) {
  fake::state.keys = "1\r";
  fake::state.breakAfterLine = true;
  EXPECT_EQ(fake::run(), 255);
  EXPECT_EQ(fake::state.screen, "^C\r\n");
}

// A 10-byte file would end in runtime error 100. The break comes before the report, and since no
// clear came first, the prompt and the echo stay on screen.
TEST_F(Run, BreakReplacesARuntimeErrorReportThatWasDue) {
  fake::state.keys = "1\r";
  fake::state.files["saved1.ck1"] = bytes(10);
  fake::state.breakAfterLine = true;
  EXPECT_EQ(fake::run(), 255);
  EXPECT_EQ(fake::state.report, "");
  EXPECT_EQ(fake::state.screen, prompt + "1\r\n^C\r\n");
}

// The pause still runs its full 10000 before the break ends the run with 255, after the closing
// text.
TEST_F(Run, BreakDuringThePauseWaitsForItsEnd) {
  fake::state.keys = "1\r";
  fake::state.files["saved1.ck1"] = bytes(92);
  fake::state.breakInPause = true;
  EXPECT_EQ(fake::run(), 255);
  EXPECT_EQ(fake::state.pauses, std::vector<int>{10000});
  EXPECT_EQ(fake::state.screen, closing + "^C\r\n");
}

}  // namespace
