// The command line: what each list of arguments asks for, and the hint on misuse.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "case_name.h"
#include "command_line.h"

namespace {

struct ArgumentsCase {
  const char* what;
  std::vector<const char*> arguments;  // behind the program's name
  CommandLine expected;
  const char* hint;  // on misuse
};

const ArgumentsCase argumentsCases[] = {
    {"None", {}, CommandLine::run, ""},
    {"EndOfOptionsAlone", {"--"}, CommandLine::run, ""},
    {"Help", {"--help"}, CommandLine::help, ""},
    {"Version", {"--version"}, CommandLine::version, ""},
    {"FirstOfHelpAndVersion", {"--version", "--help"}, CommandLine::version, ""},
    {"UnknownLongOption",
     {"--slot=1"},
     CommandLine::misuse,
     "slotpatch: unknown option '--slot=1'; try 'slotpatch --help'\n"},
    {"UnknownShortOption",
     {"-h"},
     CommandLine::misuse,
     "slotpatch: unknown option '-h'; try 'slotpatch --help'\n"},
    {"Argument",
     {"1"},
     CommandLine::misuse,
     "slotpatch: unexpected argument '1'; try 'slotpatch --help'\n"},
    {"DashAloneIsAnArgument",
     {"-"},
     CommandLine::misuse,
     "slotpatch: unexpected argument '-'; try 'slotpatch --help'\n"},
    {"OptionAfterEndOfOptions",
     {"--", "--help"},
     CommandLine::misuse,
     "slotpatch: unexpected argument '--help'; try 'slotpatch --help'\n"},
    {"ArgumentBehindHelp",
     {"--help", "1"},
     CommandLine::misuse,
     "slotpatch: unexpected argument '1'; try 'slotpatch --help'\n"},
    {"FirstMisuseIsNamed",
     {"x", "--bad"},
     CommandLine::misuse,
     "slotpatch: unexpected argument 'x'; try 'slotpatch --help'\n"},
};

class Arguments : public testing::TestWithParam<ArgumentsCase> {};

TEST_P(Arguments, AskForTheRightThing) {
  const ArgumentsCase& c = GetParam();
  std::vector<const char*> argv = {"slotpatch"};
  argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
  argv.push_back(nullptr);
  char hint[256] = "";
  EXPECT_EQ(parseCommandLine(static_cast<int>(argv.size()) - 1, argv.data(), hint, sizeof hint),
            c.expected);
  EXPECT_STREQ(hint, c.hint);
}

INSTANTIATE_TEST_SUITE_P(Lists, Arguments, testing::ValuesIn(argumentsCases),
                         test_support::caseName<ArgumentsCase>);

TEST(Usage, FitsEightyColumnsAndNamesBothOptions) {
  std::string text = usageText;
  std::size_t start = 0;
  for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
    EXPECT_LE(end - start, 80u) << text.substr(start, end - start);
    start = end + 1;
  }
  EXPECT_NE(text.find("--help"), std::string::npos);
  EXPECT_NE(text.find("--version"), std::string::npos);
}

// Reads back what was written to a temporary stream.
std::string contents(std::FILE* file) {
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
  EXPECT_EQ(printText(out, err, usageText), 0);
  EXPECT_EQ(contents(out), usageText);
  EXPECT_EQ(contents(err), "");
  std::fclose(out);
  std::fclose(err);
}

// The text fits the stream's buffer: only the flush finds the disk full.
TEST(PrintText, NamesAWriteErrorWithStatusOne) {
  std::FILE* full = std::fopen("/dev/full", "w");
  std::FILE* err = std::tmpfile();
  ASSERT_NE(full, nullptr);
  ASSERT_NE(err, nullptr);
  EXPECT_EQ(printText(full, err, "slotpatch 1.0.0\n"), 1);
  EXPECT_EQ(contents(err), "slotpatch: write error: No space left on device\n");
  std::fclose(full);
  std::fclose(err);
}

}  // namespace
