// The command line as GNU programs read it: --help, --version, "--" ending the options; their
// text and its write error.
#include "command_line.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

CommandLine parseCommandLine(int argc, const char* const* argv, char* hint, std::size_t hintSize) {
  CommandLine asked = CommandLine::run;
  bool options = true;
  for (int i = 1; i < argc; ++i) {
    const char* argument = argv[i];
    if (options && std::strcmp(argument, "--") == 0) {
      options = false;
    } else if (options && std::strcmp(argument, "--help") == 0) {
      if (asked == CommandLine::run) asked = CommandLine::help;
    } else if (options && std::strcmp(argument, "--version") == 0) {
      if (asked == CommandLine::run) asked = CommandLine::version;
    } else {
      bool option = options && argument[0] == '-' && argument[1] != '\0';
      std::snprintf(hint, hintSize, "slotpatch: %s '%s'; try 'slotpatch --help'\n",
                    option ? "unknown option" : "unexpected argument", argument);
      return CommandLine::misuse;
    }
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
