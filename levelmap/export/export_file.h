// An export into a file: what stands at the path is written into or replaced, never put aside.
#pragma once

#include <cstddef>
#include <cstdio>

#include "export_formats.h"

// Writes path through write, which gets context, never putting aside what stands there: a
// device, a FIFO, a terminal or a socket is written as it is (a FIFO or a socket that nothing
// reads is refused, never waited on); a regular file, or a new one, whole or not at all, through a
// temporary file in its folder renamed into place once complete (a file replaced keeps its
// permissions, and its owner where allowed). A symbolic link is followed and kept. A signal that
// ends the program meanwhile removes the temporary file first. False with a one-line reason in
// error.
using FileWriter = bool (*)(std::FILE* out, const void* context);
bool writeExportFile(const char* path, FileWriter write, const void* context, char* error,
                     std::size_t errorSize);

// Writes the map to path as writeExportFile does.
bool exportMapToFile(const LevelMap& map, ExportFormat format, const PcFont& font, const char* path,
                     char* error, std::size_t errorSize, const ExportDetails& details = {});
