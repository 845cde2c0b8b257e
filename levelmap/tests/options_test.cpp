// The command line without a terminal: what each line starts, and the whole message of each
// usage error.
#include "options.h"

#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "case_name.h"

namespace {

// Parses arguments after the program's name, each in storage of its own, as argv's are.
OptionsOutcome parseLine(const std::vector<const char*>& arguments, Options& options,
                         std::string& error) {
  std::vector<std::string> storage = {"levelmap"};
  for (const char* argument : arguments) storage.emplace_back(argument);
  std::vector<char*> argv;
  for (std::string& argument : storage) argv.push_back(argument.data());
  argv.push_back(nullptr);
  char text[256];
  const OptionsOutcome outcome =
      parseOptions(static_cast<int>(argv.size()) - 1, argv.data(), options, text, sizeof text);
  error = text;
  return outcome;
}

struct LineCase {
  const char* what;
  std::vector<const char*> arguments;
  OptionsOutcome outcome;
  const char* error;  // the whole message; "" when the line is good
};

void PrintTo(const LineCase& test, std::ostream* out) {
  *out << test.what;
}

// clang-format off
const LineCase lineCases[] = {
    {"a font for a picture", {"--font=f.psf", "-o", "map.png"}, OptionsOutcome::run, ""},
    {"a font for a gallery", {"--font=f.psf", "--export-all=site", "--format=html"},
     OptionsOutcome::run, ""},
    {"a font for text", {"--font=f.psf", "-o", "map.txt"}, OptionsOutcome::usage,
     "levelmap: --font is for png and html, not txt; try 'levelmap --help'"},
    {"a font for colour text", {"--export-all=out", "--format=ans", "--font=f.psf"},
     OptionsOutcome::usage, "levelmap: --font is for png and html, not ans; try 'levelmap --help'"},
    {"a font for the viewer", {"--font=f.psf"}, OptionsOutcome::usage,
     "levelmap: --font needs -o or --export-all; try 'levelmap --help'"},
    {"a format for the diff", {"--diff=other", "--format=txt"}, OptionsOutcome::usage,
     "levelmap: --format needs -o or --export-all; try 'levelmap --help'"},
    {"an export for the diff", {"--diff=other", "-o", "map.txt"}, OptionsOutcome::usage,
     "levelmap: --diff starts no viewer and writes no map; drop the other options; "
     "try 'levelmap --help'"},
    {"a level with a newline", {"-l", "1\n"}, OptionsOutcome::usage,
     "levelmap: not a level: 1^J; try 'levelmap --help'"},
    {"an unknown option with an escape", {"--\x1b[2J"}, OptionsOutcome::usage,
     "levelmap: unknown option: --^[[2J; try 'levelmap --help'"},
    {"a short option that is a control", {"-\x01"}, OptionsOutcome::usage,
     "levelmap: unknown option: -^A; try 'levelmap --help'"},
    {"an extension with a carriage return", {"-o", "map.png\r"}, OptionsOutcome::usage,
     "levelmap: unknown extension (.png, .txt, .ans or .html): map.png^M; try 'levelmap --help'"},
    {"-h is --help", {"-l", "12", "-h"}, OptionsOutcome::help, ""},
    {"-V is --version", {"-V", "--frobnicate"}, OptionsOutcome::version, ""},
    {"-h in a group", {"-mh"}, OptionsOutcome::help, ""},
    {"an ambiguous prefix", {"--lev=2A"}, OptionsOutcome::usage,
     "levelmap: ambiguous option: --lev=2A could be --level or --levels; try 'levelmap --help'"},
    {"an ambiguous prefix without an argument", {"--exp"}, OptionsOutcome::usage,
     "levelmap: ambiguous option: --exp could be --export or --export-all; "
     "try 'levelmap --help'"},
    {"a prefix of one option", {"--mou", "--form=txt", "-o", "-", "--ins"}, OptionsOutcome::usage,
     "levelmap: --follow, --inspect, --compare, --edit and --no-backup are for the viewer; try "
     "'levelmap --help'"},
    {"a whole name that begins another", {"--export=map.txt", "--level=2a"}, OptionsOutcome::run,
     ""},
    {"an unknown name is not ambiguous", {"--x=1"}, OptionsOutcome::usage,
     "levelmap: unknown option: --x=1; try 'levelmap --help'"},
    {"the diff of one level", {"--diff=other", "-l", "2a", "-d", "levels"}, OptionsOutcome::run,
     ""},
};
// clang-format on

class CommandLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(CommandLines, StartTheirRunOrSayWhatIsWrong) {
  const LineCase& test = GetParam();
  Options options;
  std::string error;
  EXPECT_EQ(parseLine(test.arguments, options, error), test.outcome) << error;
  EXPECT_EQ(error, test.error);
}

INSTANTIATE_TEST_SUITE_P(Options, CommandLines, ::testing::ValuesIn(lineCases),
                         test_support::caseName<LineCase>);

}  // namespace
