// The command line: without arguments the program runs; --help and --version only print.
#pragma once

#include <cstddef>
#include <cstdio>

enum class CommandLine { run, help, version, misuse };

constexpr char usageText[] =
    "Usage: slotpatch [--help | --version]\n"
    "Asks for a slot number N and sets the bytes at offsets 50 and 52 of the save\n"
    "file savedN.ck1 in the current directory to 255.\n"
    "\n"
    "  --help     show this text and exit\n"
    "  --version  show the name and version and exit\n"
    "\n"
    "Without arguments it runs on the terminal; see slotpatch(1).\n";

// On misuse, hint holds the one line for standard error, line end included.
CommandLine parseCommandLine(int argc, const char* const* argv, char* hint, std::size_t hintSize);
// Writes the text of --help or --version and gives the exit status: as GNU programs do, output that
// could not be written (a full disk, a closed stream) is named on err with status 1.
int printText(std::FILE* out, std::FILE* err, const char* text);
