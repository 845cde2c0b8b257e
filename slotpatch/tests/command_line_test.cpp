// The command line: what each list of arguments asks for, and the hint on misuse.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "case_name.h"
#include "command_line.h"

namespace {

// The case's expected CommandLine is always checked; slot and backup only when it is not misuse.
struct ArgumentsCase {
  const char* what;
  std::vector<const char*> arguments;  // behind the program's name
  CommandLine expected;
  const char* slot;  // the slot chosen, null for the prompt
  bool backup;
  const char* message;  // on misuse, the first of the hint's two lines
};

// Worked cases: "--he" and "--v" are prefixes of one long option each, so they stand for it. With
// "--version", "--help" or "-Vh" the first asked wins. "--" ends the options, so any later
// argument, dashed or not, is the slot. "-" alone is a slot. A second slot is misuse even when it
// comes after an option.
const ArgumentsCase argumentsCases[] = {
    {"None", {}, CommandLine::run, nullptr, false, ""},
    {"EndOfOptionsAlone", {"--"}, CommandLine::run, nullptr, false, ""},
    {"Help", {"--help"}, CommandLine::help, nullptr, false, ""},
    {"HelpShort", {"-h"}, CommandLine::help, nullptr, false, ""},
    {"HelpAbbreviated", {"--he"}, CommandLine::help, nullptr, false, ""},
    {"Version", {"--version"}, CommandLine::version, nullptr, false, ""},
    {"VersionShort", {"-V"}, CommandLine::version, nullptr, false, ""},
    {"VersionAbbreviatedToOneLetter", {"--v"}, CommandLine::version, nullptr, false, ""},
    {"FirstOfHelpAndVersion", {"--version", "--help"}, CommandLine::version, nullptr, false, ""},
    {"ShortOptionsGrouped", {"-Vh"}, CommandLine::version, nullptr, false, ""},
    {"HelpWithASlot", {"--help", "1"}, CommandLine::help, "1", false, ""},
    {"Slot", {"1"}, CommandLine::run, "1", false, ""},
    {"EmptySlot", {""}, CommandLine::run, "", false, ""},
    {"SlotKeptAsGiven", {" x/1 "}, CommandLine::run, " x/1 ", false, ""},
    {"DashAloneIsASlot", {"-"}, CommandLine::run, "-", false, ""},
    {"DashedSlotAfterEndOfOptions", {"--", "-1"}, CommandLine::run, "-1", false, ""},
    {"OptionAfterEndOfOptionsIsASlot", {"--", "--help"}, CommandLine::run, "--help", false, ""},
    {"Backup", {"--backup"}, CommandLine::run, nullptr, true, ""},
    {"BackupAbbreviated", {"--b"}, CommandLine::run, nullptr, true, ""},
    {"BackupAfterTheSlot", {"7", "--backup"}, CommandLine::run, "7", true, ""},
    {"UnknownLongOption",
     {"--slot=1"},
     CommandLine::misuse,
     nullptr,
     false,
     "slotpatch: unrecognized option '--slot=1'"},
    {"UnknownShortOption",
     {"-x"},
     CommandLine::misuse,
     nullptr,
     false,
     "slotpatch: invalid option -- 'x'"},
    {"UnknownShortOptionInAGroup",
     {"--backup", "-Vx"},
     CommandLine::misuse,
     nullptr,
     false,
     "slotpatch: invalid option -- 'x'"},
    {"ShortBackupIsNone",
     {"-b"},
     CommandLine::misuse,
     nullptr,
     false,
     "slotpatch: invalid option -- 'b'"},
    // Every long option begins with the empty name before the '='.
    {"AmbiguousPrefix",
     {"--=1"},
     CommandLine::misuse,
     nullptr,
     false,
     "slotpatch: option '--=1' is ambiguous; possibilities: '--backup' '--help' '--version'"},
    {"LongerThanTheOption",
     {"--helper"},
     CommandLine::misuse,
     nullptr,
     false,
     "slotpatch: unrecognized option '--helper'"},
    {"ArgumentToAnOptionThatTakesNone",
     {"--he=1"},
     CommandLine::misuse,
     nullptr,
     false,
     "slotpatch: option '--help' doesn't allow an argument"},
    {"ArgumentToBackup",
     {"--backup=yes"},
     CommandLine::misuse,
     nullptr,
     false,
     "slotpatch: option '--backup' doesn't allow an argument"},
    {"TwoSlots", {"1", "2"}, CommandLine::misuse, nullptr, false, "slotpatch: extra operand '2'"},
    {"OptionAnywhere",
     {"1", "--bogus", "2"},
     CommandLine::misuse,
     nullptr,
     false,
     "slotpatch: unrecognized option '--bogus'"},
};

class Arguments : public testing::TestWithParam<ArgumentsCase> {};

TEST_P(Arguments, AskForTheRightThing) {
  const ArgumentsCase& c = GetParam();
  std::vector<char*> argv = {const_cast<char*>("slotpatch")};
  for (const char* argument : c.arguments) argv.push_back(const_cast<char*>(argument));
  // The list ends with a null pointer, as a main's argv does, and the count passed excludes it.
  argv.push_back(nullptr);
  // Choices and hint start with values no case expects, so each must be written by
  // parseCommandLine: slot set to null when none is given, backup set to false, hint cleared.
  RunChoices choices{"unset", true};
  char hint[256] = "unset";
  CommandLine asked =
      parseCommandLine(static_cast<int>(argv.size()) - 1, argv.data(), choices, hint, sizeof hint);
  EXPECT_EQ(asked, c.expected);
  // On misuse only the hint is compared: the case's line followed by the fixed second line. Slot
  // and backup are then left unchecked.
  if (asked == CommandLine::misuse) {
    EXPECT_EQ(std::string(hint),
              std::string(c.message) + "\nTry 'slotpatch --help' for more information.\n");
    return;
  }
  // Any run other than misuse leaves the hint empty.
  EXPECT_STREQ(hint, "");
  if (c.slot == nullptr)
    EXPECT_EQ(choices.slot, nullptr);
  else
    EXPECT_STREQ(choices.slot, c.slot);
  EXPECT_EQ(choices.backup, c.backup);
}

INSTANTIATE_TEST_SUITE_P(Lists, Arguments, testing::ValuesIn(argumentsCases),
                         test_support::caseName<ArgumentsCase>);

TEST(Usage, FitsEightyColumnsAndNamesEveryOption) {
  std::string text = usageText;
  std::size_t start = 0;
  // Only lines ended by a newline are measured, each from its start to that newline.
  for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
    EXPECT_LE(end - start, 80u) << text.substr(start, end - start);
    start = end + 1;
  }
  EXPECT_NE(text.find("--help"), std::string::npos);
  // The short options are looked for with their comma, since a bare "-h" would already be found
  // inside "--help".
  for (const char* option : {"-h,", "--help", "-V,", "--version", "--backup", "SLOT"})
    EXPECT_NE(text.find(option), std::string::npos) << option;
}

// Reads back what was written to a temporary stream.
std::string contents(std::FILE* file) {
  // A tmpfile is open for update, so reading back needs a rewind after the writes; the loop then
  // takes every byte up to EOF.
  std::rewind(file);
  std::string text;
  for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) text += static_cast<char>(c);
  return text;
}

TEST(PrintText, WritesTheTextAndSaysNothingElse) {
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  ASSERT_NE(out, nullptr);
  ASSERT_NE(err, nullptr);
  // A good write gives status 0 and leaves the error stream empty.
  EXPECT_EQ(printText(out, err, usageText), 0);
  EXPECT_EQ(contents(out), usageText);
  EXPECT_EQ(contents(err), "");
  std::fclose(out);
  std::fclose(err);
}

// The text fits the stream's buffer: only the flush finds the disk full.
TEST(PrintText, NamesAWriteErrorWithStatusOne) {
  // Every write to /dev/full fails with ENOSPC, so the flush reports no space left.
  std::FILE* full = std::fopen("/dev/full", "w");
  std::FILE* err = std::tmpfile();
  ASSERT_NE(full, nullptr);
  ASSERT_NE(err, nullptr);
  EXPECT_EQ(printText(full, err, "slotpatch 1.0.0\n"), 1);
  // The message is the program's prefix, "write error", and the system's text for the error.
  EXPECT_EQ(contents(err), "slotpatch: write error: No space left on device\n");
  std::fclose(full);
  std::fclose(err);
}

}  // namespace
