// quorin's host layer: the only code of quorin that calls the operating system (each companion
// has a host file of its own). Everything above it is plain C++.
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
// The error number of an input or output error on this host (EIO, ERROR_IO_DEVICE): what a
// failure that the host did not number is reported as.
extern const int kHostIoError;

// Takes the command line; sets up signals and standard handles. Called once, first.
void HostStartRun(int argc, char** argv);

// The path of the running program's file, up to size bytes; returns its full length, which may
// exceed size (then only size bytes were stored). 0 when the host cannot tell where the file is.
int HostProgramPath(char* out, int size);

// The file to edit for name: name with its symbolic links followed to their end, each name found
// as HostOpen finds it; where the chain ends at a name that is not there, that name. Stores up to
// size bytes and returns the full length, as HostProgramPath does.
int HostFileBehind(const char* name, char* out, int size);

// The words that followed the program name, as the host handed them over (from 1).
int HostArgumentPieceCount();
const char* HostArgumentPiece(int index);

// Opens an existing file; never creates one. A folder does not open; an interrupted open is
// repeated; returns 0 or an error number. kRead never waits for a writer: a FIFO that nobody
// writes opens and reads as empty. kAppend opens a device for writing only, and fails at once on
// a FIFO that nobody reads; a disk file it opens for reading (the caller checks its end) and
// writing at the end, and holds an exclusive lock on it until HostClose, waiting while another
// run holds it. Where the file system offers no lock at all, the file opens unlocked.
int HostOpen(const char* name, HostAccess access, HostFile* file);
// Whether an error of HostOpen means that there is no file to read: the name or a folder on its
// path does not exist, it names a folder, access is denied, or the name is too long for the
// system. Any other error (an I/O error, no free handle, no memory) is a failure of the system.
bool HostOpenFoundNoFile(int error);
// The name as the file system holds it, into out (size bytes with its zero): each part that
// exists only in another letter case written as it is on disk, as HostOpen finds it. False
// when no such file is found or the name does not fit.
bool HostNameOnDisk(const char* name, char* out, int size);
// The error number for a name that does not exist, on every host (ENOENT, ERROR_FILE_NOT_FOUND);
// the text files report it for a name they refuse to hand to the host.
inline constexpr int kHostNoSuchFile = 2;
// Bytes read (0 at the end of the data) or a negative error number. An interrupted read is repeated.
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

// From now on Ctrl-C ends the process at once with code. Only calls that are safe inside a signal
// handler run then: what standard output holds unwritten is lost. A run started with Ctrl-C
// ignored (a background job of a non-interactive shell) keeps ignoring it.
void HostEndOnInterrupt(int code);

[[noreturn]] void HostExit(int code);
