// The command line in the GNU style: long options with short forms, --help and --version.
#include "options.h"

#include <getopt.h>

#include <cstdio>
#include <cstring>

#include "level_id.h"

namespace {

// The formats' extensions, their names, then a line for each.
constexpr char usageFormat[] =
    "Usage: levelmap [OPTION]...\n"
    "View a level map on the terminal, or write the whole map of a level to a file.\n"
    "\n"
    "  -d, --levels=DIR       read the level files from DIR (default: the current folder)\n"
    "  -l, --level=EL         start on episode E (1-3), level L (1-9, A-C), e.g. 1A (default 11)\n"
    "  -m, --mouse            a click on the map puts the cursor there, the wheel scrolls (hold\n"
    "                           Shift to select text with the mouse as usual)\n"
    "  -o, --export=FILE      write the whole map of the level to FILE and exit; its extension\n"
    "                           (%s) names the format; FILE - is standard\n"
    "                           output, with --format\n"
    "      --export-all=DIR   write every level of the levels folder into DIR, one file each;\n"
    "                           with html also DIR/index.html, a gallery of them\n"
    "      --format=FORMAT    %s for the exports (default: the extension;\n"
    "                           png for --export-all)\n"
    "      --scale=N          draw each pixel of a png or html export N x N (1-8, default 1)\n"
    "      --palette=PALETTE  vga: the PC's own 16 colours; terminal: the terminal's (default)\n"
    "      --font=FILE        an 8x16 PSF font for the PNG and HTML exports (default: the\n"
    "                           console's default8x16 font)\n"
    "  -f, --follow           load the level again whenever its file changes, keeping the\n"
    "                           view; the changed cells are marked until the next key\n"
    "      --inspect          row 24 shows the cursor's cell as the file holds it: value,\n"
    "                           kind, high byte and offset in the file, in hexadecimal\n"
    "      --compare=DIR      mark the cells that differ from the same level in DIR\n"
    "      --diff=DIR         list the cells that differ between DIR and the levels folder\n"
    "                           (file column row value-in-DIR value) and exit: 0 same,\n"
    "                           1 different, 2 trouble\n"
    "      --help             show this help and exit\n"
    "      --version          show the version and exit\n"
    "\n"
    "Formats:\n"
    "%s"
    "\n"
    "Without options the viewer starts on episode 1, level 1 from the current folder.\n"
    "Keys: arrows, PgUp, PgDn, Tab and Shift+Tab move; L selects a level; P prints; Esc quits.\n"
    "\n"
    "Examples:\n"
    "  levelmap -l 2A -o map.html     episode 2, level A as one web page: the picture, its text\n"
    "                                   and the value of the cell under the pointer\n"
    "  levelmap --export-all=site --format=html --scale=2\n"
    "                                 every level as a page of twice the size, and a gallery of\n"
    "                                   them in site/index.html\n"
    "  levelmap -f -l 12              follow worldal2.vt1 while another program edits it\n"
    "  levelmap --inspect             the raw value and file offset of the cursor's cell\n"
    "  levelmap -f --compare=../orig  mark what differs from the copy in ../orig\n"
    "  levelmap --diff=../orig -l 12  every cell of worldal2.vt1 that differs from ../orig\n"
    "  levelmap -m --inspect          click a cell to see its raw value on row 24\n";

enum LongOnly {
  exportAllOption = 256,
  formatOption,
  paletteOption,
  fontOption,
  scaleOption,
  helpOption,
  versionOption
};

enum ViewerExtraOptions { inspectOption = 320, compareOption, diffOption };

constexpr option longOptions[] = {
    {"levels", required_argument, nullptr, 'd'},
    {"level", required_argument, nullptr, 'l'},
    {"mouse", no_argument, nullptr, 'm'},
    {"export", required_argument, nullptr, 'o'},
    {"export-all", required_argument, nullptr, exportAllOption},
    {"format", required_argument, nullptr, formatOption},
    {"palette", required_argument, nullptr, paletteOption},
    {"font", required_argument, nullptr, fontOption},
    {"scale", required_argument, nullptr, scaleOption},
    {"follow", no_argument, nullptr, 'f'},
    {"inspect", no_argument, nullptr, inspectOption},
    {"compare", required_argument, nullptr, compareOption},
    {"diff", required_argument, nullptr, diffOption},
    {"help", no_argument, nullptr, helpOption},
    {"version", no_argument, nullptr, versionOption},
    {nullptr, 0, nullptr, 0},
};

constexpr const char hint[] = "; try 'levelmap --help'";

bool levelFromText(const char* text, char& episode, char& level) {
  if (std::strlen(text) != 2) return false;
  const auto e = static_cast<std::uint8_t>(text[0]);
  const std::uint8_t l = upperCase(static_cast<std::uint8_t>(text[1]));
  if (!isEpisodeCharacter(e) || !isLevelCharacter(l)) return false;
  episode = static_cast<char>(e);
  level = static_cast<char>(l);
  return true;
}

// One digit, 1 to maxScale; anything else is no scale.
bool scaleFromText(const char* text, int& scale) {
  if (text[0] < '1' || text[0] > '0' + maxScale || text[1] != '\0') return false;
  scale = text[0] - '0';
  return true;
}

// A known long option (or its abbreviation) given an argument it does not take sets optopt to its
// value, as an unknown short option does to its letter.
bool takesNoArgument(const char* given, int value) {
  const char* equals = std::strchr(given, '=');
  if (std::strncmp(given, "--", 2) != 0 || equals == nullptr || equals == given + 2) return false;
  const auto length = static_cast<std::size_t>(equals - (given + 2));
  for (const option& known : longOptions)
    if (known.name != nullptr && known.val == value &&
        std::strncmp(given + 2, known.name, length) == 0)
      return true;
  return false;
}

OptionsOutcome usageError(char* error, std::size_t size, const char* what, const char* detail) {
  std::snprintf(error, size, "levelmap: %s%s%s", what, detail, hint);
  return OptionsOutcome::usage;
}

}  // namespace

void printUsage(std::FILE* out) {
  char names[128];
  char extensions[128];
  listFormats("", names, sizeof names);
  listFormats(".", extensions, sizeof extensions);
  char formats[1024] = "";
  std::size_t used = 0;
  for (int i = 0; i < exportFormatCount && used < sizeof formats; ++i) {
    const int length = std::snprintf(formats + used, sizeof formats - used, "  %-21s%s\n",
                                     exportFormats[i].name, exportFormats[i].kind);
    if (length < 0) break;
    used += static_cast<std::size_t>(length);
  }
  std::fprintf(out, usageFormat, extensions, names, formats);
}

OptionsOutcome parseOptions(int argc, char** argv, Options& options, char* error,
                            std::size_t errorSize) {
  options = {".",     '1', '1', false, nullptr, nullptr, ExportFormat::none, Palette::terminal,
             nullptr, 1};
  error[0] = '\0';
  bool formatGiven = false;
  bool scaleGiven = false;
  char names[128];
  opterr = 0;  // the messages are ours, one line each
  optind = 0;  // GNU getopt starts afresh, so the parser can run more than once
  for (;;) {
    const int choice = getopt_long(argc, argv, ":d:l:fmo:", longOptions, nullptr);
    if (choice == -1) break;
    switch (choice) {
      case 'd':
        // Not the root folder, which an empty name would come to.
        if (*optarg == '\0')
          return usageError(error, errorSize, "the levels folder has no name", "");
        options.levelsFolder = optarg;
        break;
      case 'l':
        if (!levelFromText(optarg, options.episode, options.level))
          return usageError(error, errorSize, "not a level: ", optarg);
        options.levelGiven = true;
        break;
      case 'm': options.mouse = true; break;
      case 'o': options.exportFile = optarg; break;
      case exportAllOption:
        if (*optarg == '\0')
          return usageError(error, errorSize, "--export-all needs a folder name", "");
        options.exportAllFolder = optarg;
        break;
      case formatOption:
        options.format = formatNamed(optarg);
        if (options.format == ExportFormat::none) {
          char what[160];
          listFormats("", names, sizeof names);
          std::snprintf(what, sizeof what, "unknown format (%s): ", names);
          return usageError(error, errorSize, what, optarg);
        }
        formatGiven = true;
        break;
      case paletteOption:
        if (std::strcmp(optarg, "vga") == 0)
          options.palette = Palette::vga;
        else if (std::strcmp(optarg, "terminal") == 0)
          options.palette = Palette::terminal;
        else
          return usageError(error, errorSize, "unknown palette (vga or terminal): ", optarg);
        break;
      case fontOption: options.fontFile = optarg; break;
      case scaleOption:
        if (!scaleFromText(optarg, options.scale))
          return usageError(error, errorSize, "not a scale (1 to 8): ", optarg);
        scaleGiven = true;
        break;
      case 'f': options.follow = true; break;
      case inspectOption: options.inspect = true; break;
      case compareOption: options.compareFolder = optarg; break;
      case diffOption: options.diffFolder = optarg; break;
      case helpOption: return OptionsOutcome::help;
      case versionOption: return OptionsOutcome::version;
      case ':': return usageError(error, errorSize, "option needs an argument: ", argv[optind - 1]);
      default: {
        // A long option has been stepped over; a short one may stand inside a group such as -xd.
        const char* given = argv[optind - 1];
        if (optopt != 0 && takesNoArgument(given, optopt))
          return usageError(error, errorSize, "option takes no argument: ", given);
        char shortName[3] = {'-', static_cast<char>(optopt), '\0'};
        if (optopt != 0) given = shortName;
        return usageError(error, errorSize, "unknown option: ", given);
      }
    }
  }
  if (optind < argc) return usageError(error, errorSize, "unexpected argument: ", argv[optind]);
  if (options.exportFile != nullptr && options.exportAllFolder != nullptr)
    return usageError(error, errorSize, "-o and --export-all exclude each other", "");
  if (options.exportAllFolder != nullptr && options.levelGiven)
    return usageError(error, errorSize, "--export-all writes every level; drop -l", "");
  if (formatGiven && options.exportFile == nullptr && options.exportAllFolder == nullptr)
    return usageError(error, errorSize, "--format needs -o or --export-all", "");
  if (scaleGiven && options.exportFile == nullptr && options.exportAllFolder == nullptr)
    return usageError(error, errorSize, "--scale needs -o or --export-all", "");
  const bool exporting = options.exportFile != nullptr || options.exportAllFolder != nullptr;
  const bool viewerExtras = options.follow || options.inspect || options.compareFolder != nullptr;
  if (options.diffFolder != nullptr && (exporting || viewerExtras))
    return usageError(error, errorSize,
                      "--diff starts no viewer and writes no map; drop the other options", "");
  if (exporting && viewerExtras)
    return usageError(error, errorSize, "--follow, --inspect and --compare are for the viewer", "");
  if (options.exportAllFolder != nullptr && !formatGiven) options.format = ExportFormat::png;
  if (options.exportFile != nullptr && !formatGiven) {
    char what[160];
    if (std::strcmp(options.exportFile, "-") == 0) {
      listFormats("", names, sizeof names);
      std::snprintf(what, sizeof what, "-o - needs --format=%s", names);
      return usageError(error, errorSize, what, "");
    }
    options.format = formatOfName(options.exportFile);
    if (options.format == ExportFormat::none) {
      listFormats(".", names, sizeof names);
      std::snprintf(what, sizeof what, "unknown extension (%s): ", names);
      return usageError(error, errorSize, what, options.exportFile);
    }
  }
  const ExportFormatInfo* chosen = formatInfo(options.format);
  if (scaleGiven && chosen != nullptr && !chosen->scaled)
    return usageError(error, errorSize, "--scale is for png and html, not ", chosen->name);
  return OptionsOutcome::run;
}
