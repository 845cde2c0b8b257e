// The exports' files in memory: streams made by fopencookie write into the entries of a map of
// paths, and each step can be made to fail once.
#include "fake_export_files.h"

#include <cerrno>
#include <cstring>
#include <map>

namespace {

// exportTargetStatus reports regular files and FIFOs as themselves and every other kind as other.
enum class Kind { regular, fifo, device, folder, link };

struct Entry {
  Kind kind = Kind::regular;
  std::string contents;  // a file's bytes, or what a FIFO or a device was given
  mode_t mode = 0644;
  bool read = false;    // a FIFO: something reads it
  std::string leadsTo;  // a link
};

// All the fake's state; there is one global copy, and fakeExportFilesReset replaces it whole.
struct FakeExportFiles {
  std::map<std::string, Entry> entries;
  // Each call as its step name, followed by the path when one is given, plus "remove" lines for
  // dropped temporaries; writes and link reads are not logged.
  std::vector<std::string> calls;
  // The error number the next call of a step fails with, and on which path ("": any).
  std::map<ExportStep, std::pair<int, std::string>> failures;
  bool terminal = false;
  // The name is fixed, so only one temporary can exist at a time.
  std::string temporary;  // the path of the temporary file, while there is one
};

FakeExportFiles files;

const char* stepName(ExportStep step) {
  switch (step) {
    case ExportStep::status: return "status";
    case ExportStep::resolve: return "resolve";
    case ExportStep::openInPlace: return "open";
    case ExportStep::temporary: return "temporary";
    case ExportStep::write: return "write";
    case ExportStep::sync: return "sync";
    case ExportStep::close: return "close";
    case ExportStep::rename: return "rename";
    case ExportStep::folder: return "folder";
  }
  return "?";
}

// Records the call; the error number it is to fail with, or 0.
int called(ExportStep step, const std::string& path = "") {
  // A failure fires once and is then erased. A failure armed for another path stays armed, so with
  // "/a" armed for rename, a rename of "/b" succeeds and the failure waits for "/a".
  files.calls.push_back(path.empty() ? stepName(step) : std::string(stepName(step)) + " " + path);
  const auto failure = files.failures.find(step);
  if (failure == files.failures.end()) return 0;
  if (!failure->second.second.empty() && failure->second.second != path) return 0;
  const int error = failure->second.first;
  files.failures.erase(failure);
  return error;
}

std::string folderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  // Keeps the slash: "/tmp/x.png" gives "/tmp/", and a name with no slash gives "".
  return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

// Where path leads once its links are followed; ELOOP in error for a loop.
std::string followed(const std::string& path, int& error) {
  // Each link's target is taken relative to the link's own folder. A missing entry or a non-link
  // ends the walk, so a dangling link yields a path with no entry. After 40 hops, as when "a"
  // leads to "b" and "b" back to "a", it stops with ELOOP.
  std::string at = path;
  error = 0;
  for (int hop = 0; hop < 40; ++hop) {
    const auto entry = files.entries.find(at);
    if (entry == files.entries.end() || entry->second.kind != Kind::link) return at;
    at = folderOf(at) + entry->second.leadsTo;
  }
  error = ELOOP;
  return at;
}

// Writes are not recorded: a page takes thousands.
ssize_t writeEntry(void* cookie, const char* bytes, std::size_t size) {
  // A write fails whatever path the failure was armed with: errno is set and -1 returned, which
  // makes the stdio call fail. The write goes through operator[], so it creates the entry again if
  // it was erased meanwhile.
  const auto failure = files.failures.find(ExportStep::write);
  if (failure != files.failures.end()) {
    errno = failure->second.first;
    files.failures.erase(failure);
    return -1;
  }
  files.entries[*static_cast<std::string*>(cookie)].contents.append(bytes, size);
  return static_cast<ssize_t>(size);
}

int closeEntry(void* cookie) {
  // The cookie is the path string that streamInto allocated; closing the stream frees it.
  delete static_cast<std::string*>(cookie);
  return 0;
}

// Unbuffered, so that a write fails in the writer that makes it, as a full disk fails the write
// that reaches it.
std::FILE* streamInto(const std::string& path) {
  cookie_io_functions_t functions{};
  functions.write = writeEntry;
  functions.close = closeEntry;
  std::FILE* out = fopencookie(new std::string(path), "w", functions);
  if (out != nullptr) setvbuf(out, nullptr, _IONBF, 0);
  return out;
}

}  // namespace

void fakeExportFilesReset() {
  files = FakeExportFiles{};
}

// This and the other makers replace whatever entry the path already had.
void fakeExportFile(const std::string& path, const std::string& contents, mode_t mode) {
  files.entries[path] = Entry{Kind::regular, contents, mode, false, ""};
}

void fakeExportFifo(const std::string& path, bool read) {
  files.entries[path] = Entry{Kind::fifo, "", 0644, read, ""};
}

void fakeExportDevice(const std::string& path) {
  files.entries[path] = Entry{Kind::device, "", 0666, false, ""};
}

void fakeExportFolder(const std::string& path) {
  files.entries[path] = Entry{Kind::folder, "", 0755, false, ""};
}

void fakeExportLink(const std::string& path, const std::string& leadsTo) {
  files.entries[path] = Entry{Kind::link, "", 0777, false, leadsTo};
}

// There is one failure per step: arming a step again replaces its earlier error and path.
void fakeExportFail(ExportStep step, int error, const std::string& path) {
  files.failures[step] = {error, path};
}

void fakeStandardOutputTerminal(bool terminal) {
  files.terminal = terminal;
}

bool fakeExportExists(const std::string& path) {
  return files.entries.count(path) != 0;
}

std::string fakeExportContents(const std::string& path) {
  const auto entry = files.entries.find(path);
  return entry == files.entries.end() ? "" : entry->second.contents;
}

mode_t fakeExportMode(const std::string& path) {
  const auto entry = files.entries.find(path);
  return entry == files.entries.end() ? 0 : entry->second.mode;
}

std::vector<std::string> fakeExportPaths() {
  std::vector<std::string> paths;
  for (const auto& [path, entry] : files.entries) paths.push_back(path);
  return paths;
}

const std::vector<std::string>& fakeExportCalls() {
  return files.calls;
}

// Follows links first, as stat does, and always reports owner and group 0.
int exportTargetStatus(const char* path, ExportTarget& target) {
  if (const int error = called(ExportStep::status, path); error != 0) return error;
  int error = 0;
  const auto entry = files.entries.find(followed(path, error));
  if (error != 0) return error;
  if (entry == files.entries.end()) return ENOENT;
  target.kind = entry->second.kind == Kind::regular ? ExportTargetKind::regular
                : entry->second.kind == Kind::fifo  ? ExportTargetKind::fifo
                                                    : ExportTargetKind::other;
  target.mode = entry->second.mode;
  target.owner = 0;
  target.group = 0;
  return 0;
}

// Only the end of the links must exist; snprintf cuts the result to fit size.
int exportResolvedPath(const char* path, char* resolved, std::size_t size) {
  if (const int error = called(ExportStep::resolve, path); error != 0) return error;
  int error = 0;
  const std::string at = followed(path, error);
  if (error != 0) return error;
  if (files.entries.count(at) == 0) return ENOENT;
  std::snprintf(resolved, size, "%s", at.c_str());
  return 0;
}

// Reads one link without following it, and is neither logged nor able to fail; it returns the
// target's length, or -1 when path is no link.
int exportLinkTarget(const char* path, char* leadsTo, std::size_t size) {
  const auto entry = files.entries.find(path);
  if (entry == files.entries.end() || entry->second.kind != Kind::link) return -1;
  std::snprintf(leadsTo, size, "%s", entry->second.leadsTo.c_str());
  return static_cast<int>(entry->second.leadsTo.size());
}

std::FILE* exportOpenInPlace(const char* path, int& error) {
  error = called(ExportStep::openInPlace, path);
  if (error != 0) return nullptr;
  const std::string at = followed(path, error);
  // Each later check runs only while error is still 0, so end() is never dereferenced. A FIFO that
  // nothing reads gives ENXIO.
  const auto entry = files.entries.find(at);
  if (error == 0 && entry == files.entries.end()) error = ENOENT;
  if (error == 0 && entry->second.kind == Kind::folder) error = EISDIR;
  if (error == 0 && entry->second.kind == Kind::fifo && !entry->second.read) error = ENXIO;
  return error == 0 ? streamInto(at) : nullptr;
}

std::FILE* exportTemporaryStart(const char* target, const ExportTarget* replaced, int& error) {
  error = called(ExportStep::temporary, target);
  if (error != 0) return nullptr;
  // The temporary sits in the target's folder under a fixed name and takes the mode of the file it
  // replaces, or 0644 for a new one; the rename happens only in exportTemporaryFinish.
  files.temporary = folderOf(target) + ".levelmap-fake";
  files.entries[files.temporary] =
      Entry{Kind::regular, "", replaced ? replaced->mode : 0644, false, ""};
  return streamInto(files.temporary);
}

int exportFileSync(std::FILE* out) {
  // An armed failure returns before the flush, so nothing is flushed.
  if (const int error = called(ExportStep::sync); error != 0) return error;
  return std::fflush(out) == 0 ? 0 : errno;
}

int exportFileClose(std::FILE* out) {
  const int error = called(ExportStep::close);
  // The stream is closed even when a failure is armed, so the cookie is freed; the armed error
  // wins over fclose's.
  const bool closed = std::fclose(out) == 0;
  return error != 0 ? error : (closed ? 0 : errno);
}

int exportTemporaryFinish(bool complete, const char* target) {
  // Only a complete export renames, and only it can fail; an incomplete one logs a removal
  // instead. On success the temporary's entry, contents and mode, replaces the target's. Whatever
  // the outcome the temporary is erased, so a failed rename leaves the target as it was.
  const int error = complete ? called(ExportStep::rename, target) : 0;
  if (!complete) files.calls.push_back("remove " + files.temporary);
  if (complete && error == 0) files.entries[target] = files.entries[files.temporary];
  files.entries.erase(files.temporary);
  files.temporary.clear();
  return error;
}

int exportMakeFolder(const char* folder) {
  if (const int error = called(ExportStep::folder, folder); error != 0) return error;
  // An entry already at folder, of any kind, is left as it is, and the call still succeeds.
  if (files.entries.count(folder) == 0) fakeExportFolder(folder);
  return 0;
}

bool standardOutputIsTerminal() {
  return files.terminal;
}
