// The command line: without a slot the program asks for one at the terminal; with one it patches
// that slot's save file without asking; --help and --version only print.
#pragma once

#include <cstddef>
#include <cstdio>

#include "slotpatch.h"

enum class CommandLine { run, help, version, misuse };

constexpr char usageText[] =
    "Usage: slotpatch [--backup] [SLOT]\n"
    "  or:  slotpatch -h | --help | -V | --version\n"
    "Sets the bytes at offsets 50 and 52 of the save file savedSLOT.ck1 in the\n"
    "current directory to 255. Without SLOT it asks for the slot number on the\n"
    "terminal, shows a closing text and pauses ten seconds; with SLOT it does\n"
    "neither and its exit status tells the end: 0 patched, 1 no such slot.\n"
    "\n"
    "      --backup   keep the save file as it was as savedSLOT.ck1~ first\n"
    "  -h, --help     show this text and exit\n"
    "  -V, --version  show the version and the licence and exit\n"
    "\n"
    "See slotpatch(1).\n";

// Behind the first line of --version.
constexpr char versionNotice[] =
    "Copyright (C) 2026 The levelmap-tools authors.\n"
    "License MIT: <https://opensource.org/licenses/MIT>.\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.\n";

// Fills choices when it gives CommandLine::run. On misuse, hint holds the lines for standard
// error, line ends included. Runs getopt afresh each time, so it may be called more than once.
CommandLine parseCommandLine(int argc, char* const* argv, RunChoices& choices, char* hint,
                             std::size_t hintSize);
// Writes the text of --help or --version and gives the exit status: as GNU programs do, output that
// could not be written (a full disk, a closed stream) is named on err with status 1.
int printText(std::FILE* out, std::FILE* err, const char* text);
