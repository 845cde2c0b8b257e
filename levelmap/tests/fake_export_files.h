// The exports' files in memory, for the tests of the export runs: what stands at each path, every
// call the exports make, and a failure of any step of a write.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "export_files.h"

enum class ExportStep {
  status,
  resolve,
  openInPlace,
  temporary,
  write,
  sync,
  close,
  rename,
  folder
};

void fakeExportFilesReset();

// What stands at a path before a run. A link leads to a path in its own folder, as a relative
// symbolic link does.
void fakeExportFile(const std::string& path, const std::string& contents, mode_t mode = 0644);
void fakeExportFifo(const std::string& path, bool read);
void fakeExportDevice(const std::string& path);
void fakeExportFolder(const std::string& path);
void fakeExportLink(const std::string& path, const std::string& leadsTo);

// The next call of that step (on that path, when one is given) fails with that error number.
void fakeExportFail(ExportStep step, int error, const std::string& path = "");
void fakeStandardOutputTerminal(bool terminal);

bool fakeExportExists(const std::string& path);
// A file's contents, or what a FIFO or a device was given.
std::string fakeExportContents(const std::string& path);
mode_t fakeExportMode(const std::string& path);
// The paths that stand now, in order.
std::vector<std::string> fakeExportPaths();
// Each call so far as its step's name and its path ("temporary out/map.txt", "sync"); the writes
// into a stream are not among them.
const std::vector<std::string>& fakeExportCalls();
