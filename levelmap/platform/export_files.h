// The files the exports write: what stands at a target, the temporary file beside it and its
// rename into place, the folder of --export-all, the resolved name of a folder, and whether
// standard output is a terminal. Every call that fails gives the system's error number. The
// program links export_files.cpp; the export tests that fail a step of a write link
// tests/fake_export_files.cpp, which keeps the files in memory and records every call.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdio>

enum class ExportTargetKind { regular, fifo, other };

// What stands at a path once its links are followed.
struct ExportTarget {
  ExportTargetKind kind;
  mode_t mode;  // the permission bits, with the set-user and set-group bits
  uid_t owner;
  gid_t group;
};

// 0, or the error number (ENOENT: nothing stands there, or a link leads to nothing).
int exportTargetStatus(const char* path, ExportTarget& target);

// The name of what stands at path, every link resolved and absolute; 0 or the error number.
int exportResolvedPath(const char* path, char* resolved, std::size_t size);

// Where the symbolic link at path leads, as the link holds it: its length, or -1 when path is no
// link (or cannot be read as one).
int exportLinkTarget(const char* path, char* leadsTo, std::size_t size);

// What stands at path, opened for writing as it is without ever waiting: a FIFO or a socket that
// nothing reads gives ENXIO. Writes to the stream then wait as any write does.
std::FILE* exportOpenInPlace(const char* path, int& error);

// A new file in target's folder, to be renamed onto target once complete, with the permissions a
// new file gets or, given replaced, those of the file it replaces (and its owner where allowed).
// A signal that ends the program before exportTemporaryFinish removes it. One at a time.
std::FILE* exportTemporaryStart(const char* target, const ExportTarget* replaced, int& error);

// Everything written to the stream put on the disk; 0 or the error number.
int exportFileSync(std::FILE* out);
// 0 or the error number; the stream is closed either way.
int exportFileClose(std::FILE* out);

// The temporary file renamed onto its target when complete, else removed; 0 or the error number
// of the rename (the temporary file is then removed too).
int exportTemporaryFinish(bool complete, const char* target);

// The folder made, with the permissions a new folder gets; 0 also when it is there already.
int exportMakeFolder(const char* folder);

bool standardOutputIsTerminal();
