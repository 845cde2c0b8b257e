// The command line in the GNU style: long options with short forms, --help and --version. Every
// option is a row of optionTable, which getopt_long's options, --help's list and the checks of
// which options go together are all made from.
#include "options.h"

#include <getopt.h>

#include <array>
#include <cstdio>
#include <cstring>

#include "key_help.h"
#include "level_id.h"
#include "visible_name.h"

namespace {

// What getopt_long gives for each option: a short option's own letter, numbers past any
// character for the options with only a long name.
enum OptionCode : int {
  followOption = 'f',
  helpOption = 'h',
  versionOption = 'V',
  levelsOption = 'd',
  levelOption = 'l',
  mouseOption = 'm',
  exportOption = 'o',
  editOption = 'e',
  exportAllOption = 256,
  formatOption,
  scaleOption,
  paletteOption,
  fontOption,
  inspectOption,
  compareOption,
  diffOption,
  statsOption,
  noBackupOption,
};

// The runs a command line can start; an option given to a run it is not for is a usage error.
enum Run : unsigned {
  viewerRun = 1u,
  exportRun = 2u,  // -o or --export-all
  diffRun = 4u,
  statsRun = 8u,
  anyRun = viewerRun | exportRun | diffRun | statsRun,
  // The exports have always taken the viewer's looks and ignored them: a line that exports and
  // also says how the viewer would look still runs.
  lookRuns = viewerRun | exportRun,
};

// What a help text's %s stands for.
enum class HelpList { none, extensions, formatNames };

struct OptionRow {
  const char* longName;
  char shortName;        // '\0': only the long name
  const char* argument;  // its name in --help; nullptr: the option takes none
  int code;
  unsigned runs;                    // the Run values it is for
  bool ExportFormatInfo::*formats;  // the export table's column of the formats it is for
  HelpList list;
  const char* help;  // a printf format of list's text; each "\n" starts a line under the first
};

constexpr OptionRow optionTable[] = {
    {"levels", 'd', "DIR", levelsOption, anyRun, nullptr, HelpList::none,
     "read the level files from DIR (default: the current folder)"},
    {"level", 'l', "EL", levelOption, anyRun, nullptr, HelpList::none,
     "start on episode E (1-3), level L (1-9, A-C), e.g. 1A (default 11)"},
    {"mouse", 'm', nullptr, mouseOption, lookRuns, nullptr, HelpList::none,
     "a click on the map puts the cursor there, the wheel scrolls (hold\n"
     "Shift to select text with the mouse as usual)"},
    {"export", 'o', "FILE", exportOption, exportRun, nullptr, HelpList::extensions,
     "write the whole map of the level to FILE and exit; its extension\n"
     "(%s, in any case; .htm too) names the\n"
     "format; FILE - is standard output, with --format"},
    {"export-all", '\0', "DIR", exportAllOption, exportRun, nullptr, HelpList::none,
     "write every level of the levels folder into DIR, one file each;\n"
     "with html also DIR/index.html, a gallery of them with each\n"
     "file's size, and pages that lead from one level to the next"},
    {"format", '\0', "FORMAT", formatOption, exportRun, nullptr, HelpList::formatNames,
     "%s for the exports (default: the extension;\n"
     "png for --export-all)"},
    {"scale", '\0', "N", scaleOption, exportRun, &ExportFormatInfo::scaled, HelpList::none,
     "draw each pixel of a png or html export N x N (1-8, default 1)"},
    {"palette", '\0', "PALETTE", paletteOption, lookRuns, nullptr, HelpList::none,
     "vga: the PC's own 16 colours; terminal: the terminal's (default)"},
    {"font", '\0', "FILE", fontOption, exportRun, &ExportFormatInfo::needsFont, HelpList::none,
     "an 8x16 PSF font for the PNG and HTML exports (default: the\n"
     "console's default8x16 font)"},
    {"follow", 'f', nullptr, followOption, viewerRun, nullptr, HelpList::none,
     "load the level again whenever its file changes, keeping the\n"
     "view; the changed cells stay marked until C"},
    {"inspect", '\0', nullptr, inspectOption, viewerRun, nullptr, HelpList::none,
     "row 24 shows the cursor's cell as the file holds it: value,\n"
     "kind, high byte and offset in the file, in hexadecimal"},
    {"compare", '\0', "DIR", compareOption, viewerRun, nullptr, HelpList::none,
     "mark the cells that differ from the same level in DIR"},
    {"diff", '\0', "DIR", diffOption, diffRun, nullptr, HelpList::none,
     "list the cells that differ between DIR and the levels folder\n"
     "(file column row value-in-DIR value) and exit: 0 same,\n"
     "1 different, 2 trouble"},
    {"stats", '\0', nullptr, statsOption, statsRun, nullptr, HelpList::none,
     "count each level's cell values and exit: one line per value\n"
     "(file value count), most frequent first"},
    {"edit", 'e', nullptr, editOption, viewerRun, nullptr, HelpList::none,
     "change the level: Enter sets the cursor's cell (4 hex digits, or 2\n"
     "for its kind), Y picks the pen, Space puts it, V selects, I pastes,\n"
     "U undoes, R redoes, W or Ctrl+S saves (the first save keeps NAME~);\n"
     "a hang-up with unsaved edits writes them to NAME.unsaved"},
    {"no-backup", '\0', nullptr, noBackupOption, viewerRun, nullptr, HelpList::none,
     "with --edit: keep no NAME~ of the file as it was loaded"},
    {"help", 'h', nullptr, helpOption, anyRun, nullptr, HelpList::none, "show this help and exit"},
    {"version", 'V', nullptr, versionOption, anyRun, nullptr, HelpList::none,
     "show the version and exit"},
};
constexpr int optionCount = sizeof optionTable / sizeof optionTable[0];

constexpr bool shortNamesAreCodes() {
  for (const OptionRow& row : optionTable)
    if (row.shortName != '\0' && row.shortName != row.code) return false;
  return true;
}
static_assert(shortNamesAreCodes(), "getopt_long gives a short option as its letter");

constexpr std::array<option, optionCount + 1> longOptions = [] {
  std::array<option, optionCount + 1> options{};
  for (int i = 0; i < optionCount; ++i) {
    const OptionRow& row = optionTable[i];
    options[static_cast<std::size_t>(i)] = {
        row.longName, row.argument != nullptr ? required_argument : no_argument, nullptr, row.code};
  }
  return options;
}();

constexpr std::array<char, 2 * optionCount + 2> shortOptions = [] {
  std::array<char, 2 * optionCount + 2> text{};
  std::size_t used = 0;
  text[used++] = ':';  // a missing argument is told apart from an unknown option
  for (const OptionRow& row : optionTable) {
    if (row.shortName == '\0') continue;
    text[used++] = row.shortName;
    if (row.argument != nullptr) text[used++] = ':';
  }
  return text;
}();

// The options given, by their rows, for the checks of what goes together.
struct Given {
  bool rows[optionCount] = {};
  bool levelFile = false;  // a level file's path stood after the options
};

int rowOf(int code) {
  for (int i = 0; i < optionCount; ++i)
    if (optionTable[i].code == code) return i;
  return -1;
}

constexpr char tryHelp[] = "Try 'levelmap --help' for more information.\n";

// The reason on one line, then the way to the help, as GNU programs word them. detail is what was
// given, shown with its control bytes made visible, so that the reason stays one line and the
// terminal does not act on it; a detail too long for error is cut, never the line after it.
OptionsOutcome usageError(char* error, std::size_t size, const char* what, const char* detail,
                          const char* after = "") {
  constexpr char program[] = "levelmap: ";
  const std::size_t fixed =
      sizeof program - 1 + std::strlen(what) + std::strlen(after) + 1 + sizeof tryHelp - 1;
  char shown[256];
  const std::size_t room = size > fixed + 1 ? size - fixed : 1;
  std::snprintf(error, size, "%s%s%s%s\n%s", program, what,
                visibleName(detail, shown, room < sizeof shown ? room : sizeof shown), after,
                tryHelp);
  return OptionsOutcome::usage;
}

// Adds name to the list text is writing: "a", "a and b", "a, b and c".
void addToList(char* text, std::size_t size, const char* prefix, const char* name, int index,
               bool last) {
  const char* separator = index == 0 ? "" : last ? " and " : ", ";
  const std::size_t used = std::strlen(text);
  if (used + 1 < size) std::snprintf(text + used, size - used, "%s%s%s", separator, prefix, name);
}

// "--follow, --inspect and --compare": the options only the viewer takes.
void listViewerOnly(char* text, std::size_t size) {
  text[0] = '\0';
  int count = 0;
  for (const OptionRow& row : optionTable) count += row.runs == viewerRun ? 1 : 0;
  int index = 0;
  for (const OptionRow& row : optionTable)
    if (row.runs == viewerRun) {
      addToList(text, size, "--", row.longName, index, index + 1 == count);
      ++index;
    }
}

bool levelFromText(const char* text, char& episode, char& level) {
  if (std::strlen(text) != 2) return false;
  const auto e = static_cast<std::uint8_t>(text[0]);
  const std::uint8_t l = upperCase(static_cast<std::uint8_t>(text[1]));
  if (!isEpisodeCharacter(e) || !isLevelCharacter(l)) return false;
  episode = static_cast<char>(e);
  level = static_cast<char>(l);
  return true;
}

// A level file's name, in any case: "worldal", the level, ".vt", the episode.
bool levelFromFileName(const char* name, char& episode, char& level) {
  constexpr char pattern[] = "WORLDAL?.VT?";
  if (std::strlen(name) != sizeof pattern - 1) return false;
  for (std::size_t i = 0; i < sizeof pattern - 1; ++i)
    if (pattern[i] != '?' && upperCase(static_cast<std::uint8_t>(name[i])) != pattern[i])
      return false;
  const auto e = static_cast<std::uint8_t>(name[episodeCharacterIndex]);
  const std::uint8_t l = upperCase(static_cast<std::uint8_t>(name[levelCharacterIndex]));
  if (!isEpisodeCharacter(e) || !isLevelCharacter(l)) return false;
  episode = static_cast<char>(e);
  level = static_cast<char>(l);
  return true;
}

// The path of a level file as the levels folder and the level. The folder's name is ended in
// path itself, at its last slash.
OptionsOutcome takeLevelFile(char* path, Options& options, char* error, std::size_t size) {
  char* slash = std::strrchr(path, '/');
  const char* name = slash != nullptr ? slash + 1 : path;
  if (!levelFromFileName(name, options.episode, options.level))
    return usageError(error, size, "not a level file (worldalL.vtE: L 1-9 or A-C, E 1-3): ", path);
  options.levelGiven = true;
  if (slash == nullptr) {
    options.levelsFolder = ".";
  } else if (slash == path) {
    options.levelsFolder = "/";
  } else {
    *slash = '\0';
    options.levelsFolder = path;
  }
  return OptionsOutcome::run;
}

// One digit, 1 to maxScale; anything else is no scale.
bool scaleFromText(const char* text, int& scale) {
  if (text[0] < '1' || text[0] > '0' + maxScale || text[1] != '\0') return false;
  scale = text[0] - '0';
  return true;
}

// " '--level' '--levels'": the long options that begin with the name given before any "=", in
// alphabetical order; false when fewer than two do, and so the name is not ambiguous. Every name
// begins with the empty one, as getopt_long has it.
bool listCandidates(const char* given, char* text, std::size_t size) {
  if (std::strncmp(given, "--", 2) != 0) return false;
  const char* name = given + 2;
  const std::size_t length = std::strcspn(name, "=");
  const char* candidates[optionCount];
  int count = 0;
  for (const OptionRow& row : optionTable) {
    if (std::strncmp(row.longName, name, length) != 0) continue;
    int at = count++;
    for (; at > 0 && std::strcmp(candidates[at - 1], row.longName) > 0; --at)
      candidates[at] = candidates[at - 1];
    candidates[at] = row.longName;
  }
  text[0] = '\0';
  for (int i = 0; i < count; ++i) {
    const std::size_t used = std::strlen(text);
    if (used + 1 < size) std::snprintf(text + used, size - used, " '--%s'", candidates[i]);
  }
  return count >= 2;
}

// What getopt_long did not take, in its own words. optopt holds the code of a known option given
// an argument it takes none of, the letter of an unknown short option, and 0 for a long name that
// is no option's or is more than one's.
OptionsOutcome unknownOption(char** argv, char* error, std::size_t size) {
  const int row = rowOf(optopt);
  if (row >= 0)
    return usageError(error, size, "option '--", optionTable[row].longName,
                      "' doesn't allow an argument");
  if (optopt != 0) {
    const char letter[2] = {static_cast<char>(optopt), '\0'};
    return usageError(error, size, "invalid option -- '", letter, "'");
  }
  // A long option has been stepped over, so it is the argument before optind.
  const char* given = argv[optind - 1];
  char candidates[256];
  if (listCandidates(given, candidates, sizeof candidates)) {
    char possibilities[288];
    std::snprintf(possibilities, sizeof possibilities, "' is ambiguous; possibilities:%s",
                  candidates);
    return usageError(error, size, "option '", given, possibilities);
  }
  return usageError(error, size, "unrecognized option '", given, "'");
}

// An option at the end of the line that needs an argument: a long one is named by its whole name
// (also when abbreviated), a short one by its letter.
OptionsOutcome missingArgument(char** argv, char* error, std::size_t size) {
  const OptionRow& row = optionTable[rowOf(optopt)];
  if (std::strncmp(argv[optind - 1], "--", 2) == 0)
    return usageError(error, size, "option '--", row.longName, "' requires an argument");
  const char letter[2] = {row.shortName, '\0'};
  return usageError(error, size, "option requires an argument -- '", letter, "'");
}

// Takes one option's argument into options.
OptionsOutcome takeOption(int code, const char* argument, Options& options, char* error,
                          std::size_t size) {
  switch (code) {
    case levelsOption:
      // Not the root folder, which an empty name would come to.
      if (*argument == '\0') return usageError(error, size, "the levels folder has no name", "");
      options.levelsFolder = argument;
      break;
    case levelOption:
      if (!levelFromText(argument, options.episode, options.level))
        return usageError(error, size, "not a level: ", argument);
      options.levelGiven = true;
      break;
    case mouseOption: options.mouse = true; break;
    case exportOption: options.exportFile = argument; break;
    case exportAllOption:
      if (*argument == '\0') return usageError(error, size, "--export-all needs a folder name", "");
      options.exportAllFolder = argument;
      break;
    case formatOption:
      options.format = formatNamed(argument);
      if (options.format == ExportFormat::none) {
        char names[128];
        char what[160];
        listFormats("", names, sizeof names);
        std::snprintf(what, sizeof what, "unknown format (%s): ", names);
        return usageError(error, size, what, argument);
      }
      break;
    case paletteOption:
      if (std::strcmp(argument, "vga") == 0)
        options.palette = Palette::vga;
      else if (std::strcmp(argument, "terminal") == 0)
        options.palette = Palette::terminal;
      else
        return usageError(error, size, "unknown palette (vga or terminal): ", argument);
      break;
    case fontOption: options.fontFile = argument; break;
    case scaleOption:
      if (!scaleFromText(argument, options.scale))
        return usageError(error, size, "not a scale (1 to 8): ", argument);
      break;
    case followOption: options.follow = true; break;
    case inspectOption: options.inspect = true; break;
    case editOption: options.edit = true; break;
    case noBackupOption: options.noBackup = true; break;
    case compareOption:
      if (*argument == '\0') return usageError(error, size, "--compare needs a folder name", "");
      options.compareFolder = argument;
      break;
    case diffOption:
      if (*argument == '\0') return usageError(error, size, "--diff needs a folder name", "");
      options.diffFolder = argument;
      break;
    case statsOption: options.stats = true; break;
    case helpOption: return OptionsOutcome::help;
    case versionOption: return OptionsOutcome::version;
  }
  return OptionsOutcome::run;
}

// Reads every option into options and given, in order; the first bad one ends the parse.
OptionsOutcome parse(int argc, char** argv, Options& options, Given& given, char* error,
                     std::size_t size) {
  opterr = 0;  // the messages are ours, with the control bytes of what was given made visible
  optind = 0;  // GNU getopt starts afresh, so the parser can run more than once
  for (;;) {
    const int code = getopt_long(argc, argv, shortOptions.data(), longOptions.data(), nullptr);
    if (code == -1) break;
    if (code == ':') return missingArgument(argv, error, size);
    const int row = rowOf(code);
    if (row < 0) return unknownOption(argv, error, size);
    given.rows[row] = true;
    const OptionsOutcome outcome = takeOption(code, optarg, options, error, size);
    if (outcome != OptionsOutcome::run) return outcome;
  }
  if (optind + 1 < argc) return usageError(error, size, "extra operand '", argv[optind + 1], "'");
  if (optind == argc) return OptionsOutcome::run;
  given.levelFile = true;
  return takeLevelFile(argv[optind], options, error, size);
}

// Refuses the options that do not go together: each option is for the runs its row names.
OptionsOutcome combine(const Options& options, const Given& given, char* error, std::size_t size) {
  if (options.exportFile != nullptr && options.exportAllFolder != nullptr)
    return usageError(error, size, "-o and --export-all exclude each other", "");
  if (given.levelFile && (given.rows[rowOf(levelsOption)] || given.rows[rowOf(levelOption)]))
    return usageError(error, size, "a level file names the folder and the level; drop -d and -l",
                      "");
  if (options.exportAllFolder != nullptr && given.levelFile)
    return usageError(error, size, "--export-all writes every level; drop the level file", "");
  if (options.exportAllFolder != nullptr && options.levelGiven)
    return usageError(error, size, "--export-all writes every level; drop -l", "");
  const bool exporting = options.exportFile != nullptr || options.exportAllFolder != nullptr;
  for (int i = 0; i < optionCount; ++i) {
    const OptionRow& row = optionTable[i];
    const bool choosesExport = row.code == exportOption || row.code == exportAllOption;
    if (given.rows[i] && !exporting && row.runs == exportRun && !choosesExport) {
      char what[64];
      std::snprintf(what, sizeof what, "--%s needs -o or --export-all", row.longName);
      return usageError(error, size, what, "");
    }
  }
  if (options.noBackup && !options.edit)
    return usageError(error, size, "--no-backup is for --edit", "");
  const Run run = options.diffFolder != nullptr ? diffRun
                  : options.stats               ? statsRun
                  : exporting                   ? exportRun
                                                : viewerRun;
  for (int i = 0; i < optionCount; ++i) {
    if (!given.rows[i] || (optionTable[i].runs & run) != 0) continue;
    if (run == diffRun)
      return usageError(error, size,
                        "--diff starts no viewer and writes no map; drop the other options", "");
    if (run == statsRun)
      return usageError(error, size, "--stats takes only -d and -l; drop the other options", "");
    char what[128];
    listViewerOnly(what, sizeof what);
    return usageError(error, size, what, " are for the viewer");
  }
  return OptionsOutcome::run;
}

// Settles the export's format, and refuses the options that the format has no use for.
OptionsOutcome choose(Options& options, const Given& given, char* error, std::size_t size) {
  char names[128];
  char what[160];
  if (options.exportAllFolder != nullptr && options.format == ExportFormat::none)
    options.format = ExportFormat::png;
  if (options.exportFile != nullptr && options.format == ExportFormat::none) {
    if (std::strcmp(options.exportFile, "-") == 0) {
      listFormats("", names, sizeof names);
      std::snprintf(what, sizeof what, "-o - needs --format=%s", names);
      return usageError(error, size, what, "");
    }
    options.format = formatOfName(options.exportFile);
    if (options.format == ExportFormat::none) {
      listFormats(".", names, sizeof names);
      std::snprintf(what, sizeof what, "unknown extension (%s): ", names);
      return usageError(error, size, what, options.exportFile);
    }
  }
  const ExportFormatInfo* chosen = formatInfo(options.format);
  if (chosen == nullptr) return OptionsOutcome::run;
  for (int i = 0; i < optionCount; ++i) {
    const OptionRow& row = optionTable[i];
    if (!given.rows[i] || row.formats == nullptr || chosen->*row.formats) continue;
    listFormatsWith(row.formats, names, sizeof names);
    std::snprintf(what, sizeof what, "--%s is for %s, not ", row.longName, names);
    return usageError(error, size, what, chosen->name);
  }
  return OptionsOutcome::run;
}

// One option's lines of --help: its names in a column, its text beside and under it.
void printOption(std::FILE* out, const OptionRow& row, const char* extensions, const char* names) {
  char shortPart[8] = "      ";
  if (row.shortName != '\0') std::snprintf(shortPart, sizeof shortPart, "  -%c, ", row.shortName);
  char column[64];
  std::snprintf(column, sizeof column, "%s--%s%s%s", shortPart, row.longName,
                row.argument != nullptr ? "=" : "", row.argument != nullptr ? row.argument : "");
  const char* list = row.list == HelpList::extensions    ? extensions
                     : row.list == HelpList::formatNames ? names
                                                         : "";
  char help[512];
  std::snprintf(help, sizeof help, row.help, list);
  const char* line = help;
  for (bool first = true;; first = false) {
    const char* end = std::strchr(line, '\n');
    const int length = static_cast<int>(end != nullptr ? end - line : std::strlen(line));
    if (first)
      std::fprintf(out, "%-23s  %.*s\n", column, length, line);
    else
      std::fprintf(out, "%27s%.*s\n", "", length, line);
    if (end == nullptr) break;
    line = end + 1;
  }
}

constexpr char usageHead[] =
    "Usage: levelmap [OPTION]... [LEVEL-FILE]\n"
    "View a level map on the terminal, or write the whole map of a level to a file.\n"
    "A LEVEL-FILE such as ~/game/WORLDAL2.VT1 names the levels folder and the level at once.\n"
    "\n";

// The formats' names and kinds, one a line.
constexpr char usageTail[] =
    "\n"
    "Formats:\n"
    "%s"
    "\n"
    "Without options the viewer starts on episode 1, level 1 from the current folder.\n"
    "\n"
    "Keys (letters in either case):\n";

constexpr char usageExamples[] =
    "\n"
    "Examples:\n"
    "  levelmap -l 2A -o map.html     episode 2, level A as one web page: the picture fitted to\n"
    "                                   the window, the cell under the pointer, the values in\n"
    "                                   the level and its file to download\n"
    "  levelmap --export-all=site --format=html --scale=2\n"
    "                                 every level as a page of twice the size, and a gallery of\n"
    "                                   them in site/index.html\n"
    "  levelmap -f -l 12              follow worldal2.vt1 while another program edits it\n"
    "  levelmap --inspect             the raw value and file offset of the cursor's cell\n"
    "  levelmap -f --compare=../orig  mark what differs from the copy in ../orig\n"
    "  levelmap --diff=../orig -l 12  every cell of worldal2.vt1 that differs from ../orig\n"
    "  levelmap -m --inspect          click a cell to see its raw value on row 24\n"
    "  levelmap --stats -l 12         how often each cell value stands in worldal2.vt1\n"
    "  levelmap -e -m --inspect       change cells, check their values, W saves\n";

}  // namespace

void printUsage(std::FILE* out) {
  char names[128];
  char extensions[128];
  listFormats("", names, sizeof names);
  listFormats(".", extensions, sizeof extensions);
  std::fputs(usageHead, out);
  for (const OptionRow& row : optionTable) printOption(out, row, extensions, names);
  char formats[1024] = "";
  std::size_t used = 0;
  for (int i = 0; i < exportFormatCount && used < sizeof formats; ++i) {
    const int length = std::snprintf(formats + used, sizeof formats - used, "  %-21s%s\n",
                                     exportFormats[i].name, exportFormats[i].kind);
    if (length < 0) break;
    used += static_cast<std::size_t>(length);
  }
  std::fprintf(out, usageTail, formats);
  printKeyHelp(out);
  std::fputs(usageExamples, out);
}

OptionsOutcome parseOptions(int argc, char** argv, Options& options, char* error,
                            std::size_t errorSize) {
  options = Options{};
  error[0] = '\0';
  Given given;
  OptionsOutcome outcome = parse(argc, argv, options, given, error, errorSize);
  if (outcome == OptionsOutcome::run) outcome = combine(options, given, error, errorSize);
  if (outcome == OptionsOutcome::run) outcome = choose(options, given, error, errorSize);
  return outcome;
}
