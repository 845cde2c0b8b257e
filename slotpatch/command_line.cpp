// The command line as GNU programs read it, through getopt_long: short and long options, unique
// abbreviations of the long ones, options anywhere, "--" ending them; the messages of misuse in
// getopt's own words, with the hint to --help.
#include "command_line.h"

#include <getopt.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// Apart from the letters, so that an error names a long option as it was given.
enum LongValue { helpOption = 256, versionOption, backupOption };

// In alphabetical order: an ambiguous prefix lists its possibilities in this order, and levelmap
// lists its own alphabetically.
const option longOptions[] = {
    {"backup", no_argument, nullptr, backupOption},
    {"help", no_argument, nullptr, helpOption},
    {"version", no_argument, nullptr, versionOption},
    {nullptr, 0, nullptr, 0},
};

constexpr char helpHint[] = "Try 'slotpatch --help' for more information.\n";

CommandLine misuse(char* hint, std::size_t hintSize, const char* message) {
  std::snprintf(hint, hintSize, "slotpatch: %s\n%s", message, helpHint);
  return CommandLine::misuse;
}

// getopt reports an unknown and an ambiguous long option alike; the long options that the given
// name (up to any '=') begins tell them apart.
CommandLine unknownLongOption(char* hint, std::size_t hintSize, const char* given) {
  const char* name = given + 2;
  std::size_t length = std::strcspn(name, "=");
  char message[256];
  int used =
      std::snprintf(message, sizeof message, "option '%s' is ambiguous; possibilities:", given);
  int matches = 0;
  for (const option& known : longOptions) {
    if (known.name == nullptr || std::strncmp(name, known.name, length) != 0) continue;
    ++matches;
    if (used >= 0 && static_cast<std::size_t>(used) < sizeof message)
      used += std::snprintf(message + used, sizeof message - static_cast<std::size_t>(used),
                            " '--%s'", known.name);
  }
  if (matches < 2) std::snprintf(message, sizeof message, "unrecognized option '%s'", given);
  return misuse(hint, hintSize, message);
}

}  // namespace

CommandLine parseCommandLine(int argc, char* const* argv, RunChoices& choices, char* hint,
                             std::size_t hintSize) {
  choices = RunChoices{nullptr, false};
  hint[0] = '\0';
  CommandLine asked = CommandLine::run;
  char message[256];
  opterr = 0;  // the messages are ours, with the hint to --help
  optind = 0;  // GNU getopt starts afresh
  for (int choice; (choice = getopt_long(argc, argv, ":hV", longOptions, nullptr)) != -1;) {
    switch (choice) {
      case 'h':
      case helpOption:
        if (asked == CommandLine::run) asked = CommandLine::help;
        break;
      case 'V':
      case versionOption:
        if (asked == CommandLine::run) asked = CommandLine::version;
        break;
      case backupOption: choices.backup = true; break;
      default:
        // A long option has been stepped over, so it is the argument before optind; a short one
        // may stand inside a group such as -Vx, and is named by its letter.
        if (optopt == 0) return unknownLongOption(hint, hintSize, argv[optind - 1]);
        if (optopt >= helpOption) {
          const char* name = "";
          for (const option& known : longOptions)
            if (known.name != nullptr && known.val == optopt) name = known.name;
          std::snprintf(message, sizeof message, "option '--%s' doesn't allow an argument", name);
        } else {
          std::snprintf(message, sizeof message, "invalid option -- '%c'", optopt);
        }
        return misuse(hint, hintSize, message);
    }
  }
  if (optind < argc) choices.slot = argv[optind++];
  if (optind < argc) {
    std::snprintf(message, sizeof message, "extra operand '%s'", argv[optind]);
    return misuse(hint, hintSize, message);
  }
  return asked;
}

int printText(std::FILE* out, std::FILE* err, const char* text) {
  errno = 0;
  if (std::fputs(text, out) >= 0 && std::fflush(out) == 0 && std::ferror(out) == 0) return 0;
  int code = errno;
  std::fprintf(err, "slotpatch: write error%s%s\n", code != 0 ? ": " : "",
               code != 0 ? std::strerror(code) : "");
  return 1;
}
