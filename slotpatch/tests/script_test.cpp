// A slot from the command line on the fake platform: no prompt, no clearing, no pause, the ends
// told by the exit status; and the backup of the save file in both kinds of run.
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <string>
#include <vector>

#include "case_name.h"
#include "fake_platform.h"
#include "slotpatch.h"

namespace {

const std::string closingLines =
    "So fertig , jetzt kann`s losgehen.\n"
    "\n"
    "Bitte vergessen Sie nicht den Betrag an die genannte Adresse zu\n"
    "\x81"
    "berweisen. \n"
    "             Ciao.......\n";

using fake::bytes;
using fake::patched;

class Script : public testing::Test {
 protected:
  void SetUp() override {
    fake::reset();
    resetSlotPatcher();
  }
};

TEST_F(Script, PatchesWithoutPromptClearOrPauseAndEndsWithZero) {
  fake::state.keys = "2\r";  // never read: it stays for whoever reads the terminal next
  fake::state.files["saved1.ck1"] = bytes(92);
  EXPECT_EQ(fake::run(RunChoices{"1", false}), 0);
  EXPECT_EQ(fake::state.files["saved1.ck1"], patched(bytes(92)));
  EXPECT_EQ(fake::state.screen, closingLines);
  EXPECT_EQ(fake::state.clears, 0);
  EXPECT_TRUE(fake::state.pauses.empty());
  EXPECT_EQ(fake::state.nextKey, 0u);
  EXPECT_EQ(fake::state.errors, "");
  EXPECT_EQ(fake::state.files.count("saved1.ck1~"), 0u);
}

struct ScriptNameCase {
  const char* what;
  std::string slot;
  std::string fileName;
};

const ScriptNameCase scriptNameCases[] = {
    {"Empty", "", "saved.ck1"},
    {"NotRangeChecked", "10", "saved10.ck1"},
    {"BlanksAndFoldersKept", " a/b ", "saved a/b .ck1"},
    {"SeventyOneLoseTheLastDigit", std::string(71, '9'), "saved" + std::string(71, '9') + ".ck"},
    {"LongerThanATypedLine", std::string(300, '7'), "saved" + std::string(74, '7')},
};

class ScriptName : public Script, public testing::WithParamInterface<ScriptNameCase> {};

TEST_P(ScriptName, IsBuiltAsFromTheTypedLine) {
  const ScriptNameCase& c = GetParam();
  fake::state.files[c.fileName] = bytes(92);
  EXPECT_EQ(fake::run(RunChoices{c.slot.c_str(), false}), 0);
  ASSERT_FALSE(fake::state.steps.empty());
  EXPECT_EQ(fake::state.steps.front().name, c.fileName);
  EXPECT_EQ(fake::state.files[c.fileName], patched(bytes(92)));
}

INSTANTIATE_TEST_SUITE_P(Slots, ScriptName, testing::ValuesIn(scriptNameCases),
                         test_support::caseName<ScriptNameCase>);

TEST_F(Script, NoSuchSlotEndsWithOneAndTheMessageOnStandardError) {
  fake::state.files["saved1.ck1"] = bytes(92);
  fake::failStep(fake::Step::openExisting, 1, EACCES);
  EXPECT_EQ(fake::run(RunChoices{"1", true}), noSuchSlotStatus);
  EXPECT_EQ(fake::state.errors, "slotpatch: Fehler !! Programmnummer nicht vorhanden.\n");
  EXPECT_EQ(fake::state.screen, "");
  EXPECT_EQ(fake::state.clears, 0);
  EXPECT_EQ(fake::state.files.size(), 1u);
  EXPECT_EQ(fake::state.files["saved1.ck1"], bytes(92));
}

TEST_F(Script, RuntimeErrorIsReportedAsAtThePrompt) {
  fake::state.files["saved1.ck1"] = bytes(91);
  EXPECT_EQ(fake::run(RunChoices{"1", true}), 100);
  EXPECT_EQ(fake::state.report, "Runtime error 100 at 0001:0010.\r\n");
  EXPECT_EQ(fake::state.screen, "");
  EXPECT_EQ(fake::state.files["saved1.ck1"], bytes(91));
  EXPECT_EQ(fake::state.files.count("saved1.ck1~"), 0u);  // nothing was to be written
}

// Ctrl-C reaches a script's run only through the terminal, which shows the ^C itself; the run
// ends as SIGINT ends a program, so that the calling script stops too.
TEST_F(Script, BreakActsAtTheClosingTextAndWritesNothing) {
  fake::state.files["saved1.ck1"] = bytes(92);
  fake::state.breakRequested = true;
  EXPECT_EQ(fake::run(RunChoices{"1", false}), 128 + SIGINT);
  EXPECT_EQ(fake::state.files["saved1.ck1"], patched(bytes(92)));
  EXPECT_EQ(fake::state.screen, "");
}

// The backup, asked for at the prompt or in a script.
struct BackupCase {
  const char* what;
  const char* slot;  // null: typed at the prompt
};

const BackupCase backupCases[] = {
    {"AtThePrompt", nullptr},
    {"InAScript", "1"},
};

class Backup : public Script, public testing::WithParamInterface<BackupCase> {
 protected:
  int run() {
    fake::state.keys = "1\r";
    return fake::run(RunChoices{GetParam().slot, true});
  }
};

TEST_P(Backup, KeepsTheWholeFileAsItWasBeforeTheWriteBack) {
  fake::state.files["saved1.ck1"] = bytes(300);
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(fake::state.files["saved1.ck1~"], bytes(300));
  EXPECT_EQ(fake::state.files["saved1.ck1"], patched(bytes(300)));
  // Made from the open file after it was read, before the write-back's open.
  const std::vector<fake::LoggedStep>& steps = fake::state.steps;
  ASSERT_GT(steps.size(), 94u);
  EXPECT_EQ(steps[92].step, fake::Step::readByte);
  EXPECT_EQ(steps[93].step, fake::Step::backUp);
  EXPECT_EQ(steps[93].name, "saved1.ck1~");
  EXPECT_EQ(steps[94].step, fake::Step::close);
  EXPECT_EQ(fake::state.errors, "");
}

TEST_P(Backup, ThatFailsStopsBeforeTheSaveFileIsTouched) {
  fake::state.files["saved1.ck1"] = bytes(92);
  fake::failStep(fake::Step::backUp, 1, ENOSPC);
  EXPECT_EQ(run(), backupFailedStatus);
  EXPECT_EQ(fake::state.errors,
            "slotpatch: cannot keep the save file as 'saved1.ck1~': No space left on device\n");
  EXPECT_EQ(fake::state.files["saved1.ck1"], bytes(92));
  EXPECT_EQ(fake::state.files.count("saved1.ck1~"), 0u);
  EXPECT_EQ(fake::state.stepCounts[static_cast<int>(fake::Step::openForWriting)], 0);
  EXPECT_EQ(fake::state.screen.find("So fertig"), std::string::npos);
  EXPECT_TRUE(fake::state.pauses.empty());
  EXPECT_EQ(fake::state.report, "");
}

INSTANTIATE_TEST_SUITE_P(Runs, Backup, testing::ValuesIn(backupCases),
                         test_support::caseName<BackupCase>);

}  // namespace
