// The host layer: the only calls into the operating system. Everything above it is plain C++.
// Failures come back as positive error numbers (0 is success) or negative byte counts.
#pragma once

#include <cstdint>

struct HostFile {
  int handle = -1;
  bool device = false;  // character device, pipe or socket: no seeking, passed on per line
};

enum class HostAccess { kRead, kAppend };

// Whether "/" ends a folder in a path on this host, besides "\" and ":".
extern const bool kHostSlashEndsFolder;

// Takes the command line; sets up signals and standard handles. Called once, first.
void HostStartRun(int argc, char** argv);

// The path of the running program's file, up to size bytes; returns the byte count.
int HostProgramPath(char* out, int size);

// The words that followed the program name, as the host handed them over (from 1).
int HostArgumentPieceCount();
const char* HostArgumentPiece(int index);

// Opens an existing file; never creates one. A folder does not open.
// kAppend opens for writing at the end and holds an exclusive lock until HostClose.
int HostOpen(const char* name, HostAccess access, HostFile* file);
// Bytes read (0 at the end of the data) or a negative error number.
long HostRead(const HostFile& file, char* buffer, long size);
// Bytes read from offset on, or a negative error number.
long HostReadAt(const HostFile& file, int64_t offset, char* buffer, long size);
// Bytes written (possibly fewer than size) or a negative error number.
long HostWrite(const HostFile& file, const char* buffer, long size);
// The size of the file, or a negative error number.
int64_t HostFileSize(const HostFile& file);
int HostTruncate(const HostFile& file, int64_t size);
int HostClose(HostFile& file);

HostFile HostStandardOutput();

// Runs handler when the user presses Ctrl-C.
void HostOnInterrupt(void (*handler)());

[[noreturn]] void HostExit(int code);
