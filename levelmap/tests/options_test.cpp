// The command line without a terminal: what each line starts, and the whole message of each
// usage error: the reason, then the hint to --help.
#include "options.h"

#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "case_name.h"

namespace {

// Parses arguments after the program's name, each a string of storage's, as writable as argv's
// are; options point into storage.
OptionsOutcome parseLine(const std::vector<const char*>& arguments,
                         std::vector<std::string>& storage, Options& options, std::string& error) {
  // Builds a full argv with the program's name first, then calls parseOptions and copies its
  // message out.
  storage = {"levelmap"};
  for (const char* argument : arguments) storage.emplace_back(argument);
  std::vector<char*> argv;
  // The pointers are taken only after storage is complete. Adding to storage afterwards could
  // reallocate it and leave them dangling.
  for (std::string& argument : storage) argv.push_back(argument.data());
  // A null entry after the last argument, as argv[argc] is.
  argv.push_back(nullptr);
  char text[512];  // as main's
  const OptionsOutcome outcome =
      parseOptions(static_cast<int>(argv.size()) - 1, argv.data(), options, text, sizeof text);
  // Copies text up to its first NUL. The cases that succeed expect "", so parseOptions must leave
  // a terminated, empty message then.
  error = text;
  return outcome;
}

// The line every usage error must end with.
constexpr char tryHelp[] = "Try 'levelmap --help' for more information.\n";

// One command line, the outcome it must give, and for a usage error the first line of its message.
struct LineCase {
  const char* what;
  std::vector<const char*> arguments;
  OptionsOutcome outcome;
  const char* reason;  // a usage error's first line, without its line end
};

// Makes gtest print the description instead of the struct's bytes.
void PrintTo(const LineCase& test, std::ostream* out) {
  *out << test.what;
}

// clang-format off
const LineCase lineCases[] = {
    {"a font for a picture", {"--font=f.psf", "-o", "map.png"}, OptionsOutcome::run, ""},
    {"a font for a gallery", {"--font=f.psf", "--export-all=site", "--format=html"},
     OptionsOutcome::run, ""},
    {"a font for text", {"--font=f.psf", "-o", "map.txt"}, OptionsOutcome::usage,
     "levelmap: --font is for png and html, not txt"},
    {"a font for colour text", {"--export-all=out", "--format=ans", "--font=f.psf"},
     OptionsOutcome::usage, "levelmap: --font is for png and html, not ans"},
    {"a font for the viewer", {"--font=f.psf"}, OptionsOutcome::usage,
     "levelmap: --font needs -o or --export-all"},
    {"a format for the diff", {"--diff=other", "--format=txt"}, OptionsOutcome::usage,
     "levelmap: --format needs -o or --export-all"},
    {"an export for the diff", {"--diff=other", "-o", "map.txt"}, OptionsOutcome::usage,
     "levelmap: --diff starts no viewer and writes no map; drop the other options"},
    {"a level with a newline", {"-l", "1\n"}, OptionsOutcome::usage, "levelmap: not a level: 1^J"},
    {"an unknown option with an escape", {"--\x1b[2J"}, OptionsOutcome::usage,
     "levelmap: unrecognized option '--^[[2J'"},
    {"a short option that is a control", {"-\x01"}, OptionsOutcome::usage,
     "levelmap: invalid option -- '^A'"},
    {"an extension with a carriage return", {"-o", "map.png\r"}, OptionsOutcome::usage,
     "levelmap: unknown extension (.png, .txt, .ans or .html): map.png^M"},
    // The errors slotpatch has too, in the same words.
    {"an unknown long option", {"--bogus"}, OptionsOutcome::usage,
     "levelmap: unrecognized option '--bogus'"},
    {"an unknown short option in a group", {"-mx"}, OptionsOutcome::usage,
     "levelmap: invalid option -- 'x'"},
    {"an argument to an abbreviation that takes none", {"--he=1"}, OptionsOutcome::usage,
     "levelmap: option '--help' doesn't allow an argument"},
    // A missing argument names a long option whole, a short one by its letter alone.
    {"a long option without its argument", {"--level"}, OptionsOutcome::usage,
     "levelmap: option '--level' requires an argument"},
    {"an abbreviation without its argument", {"--export-a"}, OptionsOutcome::usage,
     "levelmap: option '--export-all' requires an argument"},
    {"a short option without its argument", {"-m", "-l"}, OptionsOutcome::usage,
     "levelmap: option requires an argument -- 'l'"},
    {"a short option in a group without its argument", {"-md"}, OptionsOutcome::usage,
     "levelmap: option requires an argument -- 'd'"},
    {"-h is --help", {"-l", "12", "-h"}, OptionsOutcome::help, ""},
    {"-V is --version", {"-V", "--frobnicate"}, OptionsOutcome::version, ""},
    {"-h in a group", {"-mh"}, OptionsOutcome::help, ""},
    {"an ambiguous prefix", {"--lev=2A"}, OptionsOutcome::usage,
     "levelmap: option '--lev=2A' is ambiguous; possibilities: '--level' '--levels'"},
    {"an ambiguous prefix without an argument", {"--exp"}, OptionsOutcome::usage,
     "levelmap: option '--exp' is ambiguous; possibilities: '--export' '--export-all'"},
    // Every long option begins with the empty name before the '='.
    {"the empty name", {"--=1"}, OptionsOutcome::usage,
     "levelmap: option '--=1' is ambiguous; possibilities: '--compare' '--diff' '--edit' "
     "'--export' '--export-all' '--follow' '--font' '--format' '--help' '--inspect' '--level' "
     "'--levels' '--mouse' '--no-backup' '--palette' '--scale' '--stats' '--version'"},
    {"a prefix of one option", {"--mou", "--form=txt", "-o", "-", "--ins"}, OptionsOutcome::usage,
     "levelmap: --follow, --inspect, --compare, --edit and --no-backup are for the viewer"},
    {"a whole name that begins another", {"--export=map.txt", "--level=2a"}, OptionsOutcome::run,
     ""},
    {"an unknown name is not ambiguous", {"--x=1"}, OptionsOutcome::usage,
     "levelmap: unrecognized option '--x=1'"},
    {"a folder is not a level file", {"game/"}, OptionsOutcome::usage,
     "levelmap: not a level file (worldalL.vtE: L 1-9 or A-C, E 1-3): game/"},
    {"no such level", {"game/worldalD.vt1"}, OptionsOutcome::usage,
     "levelmap: not a level file (worldalL.vtE: L 1-9 or A-C, E 1-3): game/worldalD.vt1"},
    {"no such episode", {"worldal1.vt4"}, OptionsOutcome::usage,
     "levelmap: not a level file (worldalL.vtE: L 1-9 or A-C, E 1-3): worldal1.vt4"},
    {"a longer name", {"worldal1.vt1.png"}, OptionsOutcome::usage,
     "levelmap: not a level file (worldalL.vtE: L 1-9 or A-C, E 1-3): worldal1.vt1.png"},
    {"two level files", {"worldal1.vt1", "worldal2.vt1"}, OptionsOutcome::usage,
     "levelmap: extra operand 'worldal2.vt1'"},
    {"a level file and -d", {"-d", "x", "game/worldal1.vt1"}, OptionsOutcome::usage,
     "levelmap: a level file names the folder and the level; drop -d and -l"},
    {"a level file and -l", {"game/worldal1.vt1", "-l", "12"}, OptionsOutcome::usage,
     "levelmap: a level file names the folder and the level; drop -d and -l"},
    {"a level file and every level", {"--export-all=site", "game/worldal1.vt1"},
     OptionsOutcome::usage, "levelmap: --export-all writes every level; drop the level file"},
    {"the diff of one level", {"--diff=other", "-l", "2a", "-d", "levels"}, OptionsOutcome::run,
     ""},
    {"the stats of one level", {"--stats", "-l", "2a", "-d", "levels"}, OptionsOutcome::run, ""},
    {"the stats with the mouse", {"--stats", "-m"}, OptionsOutcome::usage,
     "levelmap: --stats takes only -d and -l; drop the other options"},
    {"the stats with an export", {"-o", "map.txt", "--stats"}, OptionsOutcome::usage,
     "levelmap: --stats takes only -d and -l; drop the other options"},
    {"the stats with a follow", {"--stats", "-f"}, OptionsOutcome::usage,
     "levelmap: --stats takes only -d and -l; drop the other options"},
    {"the stats and the diff", {"--stats", "--diff=other"}, OptionsOutcome::usage,
     "levelmap: --diff starts no viewer and writes no map; drop the other options"},
};
// clang-format on

class CommandLines : public ::testing::TestWithParam<LineCase> {};

// A usage error's message must be its reason, a line end and the hint, exactly. Any other outcome
// must leave the message empty.
TEST_P(CommandLines, StartTheirRunOrSayWhatIsWrong) {
  const LineCase& test = GetParam();
  std::vector<std::string> storage;
  Options options;
  std::string error;
  // On a wrong outcome, gtest's output shows the message as well.
  EXPECT_EQ(parseLine(test.arguments, storage, options, error), test.outcome) << error;
  if (test.outcome == OptionsOutcome::usage)
    EXPECT_EQ(error, std::string(test.reason) + "\n" + tryHelp);
  else
    EXPECT_EQ(error, "");
}

INSTANTIATE_TEST_SUITE_P(Options, CommandLines, ::testing::ValuesIn(lineCases),
                         test_support::caseName<LineCase>);

// Far more stand-ins than the error text holds: the reason is cut before a stand-in that does not
// fit whole, and the hint still follows on a line of its own.
TEST(UsageErrors, CutALongArgumentButNeverTheHint) {
  // 300 newlines. Each one is shown as the two characters "^J", 600 in all, more than the 512-byte
  // buffer can hold.
  const std::string level(300, '\n');
  std::vector<std::string> storage;
  Options options;
  std::string error;
  ASSERT_EQ(parseLine({"-l", level.c_str()}, storage, options, error), OptionsOutcome::usage);
  // The hint must be present (534) and must end the message exactly (535).
  const std::size_t hintAt = error.find(tryHelp);
  ASSERT_NE(hintAt, std::string::npos) << error;
  EXPECT_EQ(hintAt + sizeof tryHelp - 1, error.size());
  const std::string reason = error.substr(0, hintAt);
  EXPECT_EQ(reason.rfind("levelmap: not a level: ^J^J", 0), 0u) << reason;
  // The reason ends on a whole "^J" followed by the line end, never on a lone '^'.
  EXPECT_EQ(reason.substr(reason.size() - 3), "^J\n");
  // The reason's only line end is its last character, so the cut text stays on one line.
  EXPECT_EQ(reason.find('\n'), reason.size() - 1);
}

// A command line that names a level file, and the folder, episode and level it must yield.
struct LevelFileCase {
  const char* what;
  std::vector<const char*> arguments;
  const char* folder;
  char episode;
  char level;
};

void PrintTo(const LevelFileCase& test, std::ostream* out) {
  *out << test.what;
}

// clang-format off
const LevelFileCase levelFileCases[] = {
    {"a path in capitals", {"/home/me/game/WORLDAL2.VT1"}, "/home/me/game", '1', '2'},
    {"a name alone", {"worldalb.vt3"}, ".", '3', 'B'},
    {"in the root folder", {"/worldal1.vt1"}, "/", '1', '1'},
    {"a relative path in mixed case", {"../Game/WorldAlA.Vt2"}, "../Game", '2', 'A'},
    {"a doubled slash", {"game//worldal9.vt1"}, "game/", '1', '9'},
    {"after the options", {"-o", "map.txt", "game/worldalC.vt3"}, "game", '3', 'C'},
    {"before the options", {"game/worldal4.vt2", "--diff=orig"}, "game", '2', '4'},
};
// clang-format on

class LevelFiles : public ::testing::TestWithParam<LevelFileCase> {};

// A level file sets the folder, episode and level, and marks the level as given. As the cases
// show, the folder is the path up to its last slash: "." for a bare name and "/" for the root.
// "game//" keeps one of its two slashes. The level letter comes out in capitals, so 'b' gives 'B'.
TEST_P(LevelFiles, NameTheFolderAndTheLevel) {
  const LevelFileCase& test = GetParam();
  std::vector<std::string> storage;
  Options options;
  std::string error;
  ASSERT_EQ(parseLine(test.arguments, storage, options, error), OptionsOutcome::run) << error;
  // The folder is compared as a C string, since levelsFolder is a char pointer.
  EXPECT_STREQ(options.levelsFolder, test.folder);
  EXPECT_EQ(options.episode, test.episode);
  EXPECT_EQ(options.level, test.level);
  EXPECT_TRUE(options.levelGiven);
}

INSTANTIATE_TEST_SUITE_P(Options, LevelFiles, ::testing::ValuesIn(levelFileCases),
                         test_support::caseName<LevelFileCase>);

}  // namespace
