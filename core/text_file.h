// TextFile: a file read line by line or appended to line by line through a 512 KiB buffer,
// and the pending failure that every TextFile shares.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/host.h"
#include "core/short_text.h"

// Reads and writes move up to this much at a time: on a disk file system, transfers of 512 KiB
// cost clearly less in the kernel than 64 or 128 KiB, and more would not keep a run under 2 MiB.
inline constexpr int kTextBufferSize = 512 * 1024;
inline constexpr char kEndOfData = 26;

enum class TextFileMode { kClosed, kReading, kWriting };
// What ended the last line ReadLine read: nothing (the end of the data), a CR, a CR LF, a lone LF,
// or a character 26, which stays unread.
enum class LineEnd : uint8_t { kNone, kCr, kCrLf, kLf, kEndMark };

struct TextFile {
  HostFile host;
  TextFileMode mode = TextFileMode::kClosed;
  int start = 0;  // reading: next unread byte; writing: unused
  int end = 0;    // reading: bytes in the buffer; writing: bytes waiting to be written
  bool dataEnded = false;  // reading: the host reported the end of the data
  int64_t unread = -1;     // reading a disk file: what is left of its size at the open
  // reading: the last line ReadLine read, as a checker reports it: its whole length before the
  // 255-character cut, and what ended it. The fields above are the text files' own.
  int64_t lineLength = 0;
  LineEnd lineEnd = LineEnd::kNone;
  char buffer[kTextBufferSize];
};

// The error number of a failure not yet reported by an open, or 0.
extern int PendingFailure;
// Set once a read or write failed after its file had opened, or closing a written file failed.
extern bool TransferFailed;

extern TextFile StandardOutput;

// Makes standard output a TextFile open for writing.
void StartStandardOutput();

// Status 0 when the file is now open; otherwise an error number. A pending failure is
// reported (and cleared) through the status even when the open itself succeeded.
int OpenRead(TextFile& file, const ShortText& name);
// Opens an existing file for writing at its end, after cutting a character 26 near its end.
int OpenAppend(TextFile& file, const ShortText& name);

// The file to edit for name: its symbolic links followed to their end (HostFileBehind); name
// itself when the result would not fit in a ShortText.
ShortText FileBehind(const ShortText& name);

ShortText ReadLine(TextFile& file);
bool AtEnd(TextFile& file);
// Passes over the whole lines at the front of the read buffer that hold no byte c, as ReadLine
// would have read them, without copying them. Reads nothing: it stops at the end of what is
// buffered (a line still incomplete there stays unread), at a line that holds c, and at the
// line that holds a character 26. A reader calls ReadLine next.
void SkipLinesWithout(TextFile& file, char c);

void WriteText(TextFile& file, const ShortText& text);
void WriteLine(TextFile& file, const ShortText& text);
void WriteBytes(TextFile& file, const char* bytes, size_t count);
void WriteLineEnd(TextFile& file);

// Writes out what is buffered and closes; also while a failure is pending.
void CloseFile(TextFile& file);

// The rest of from, line by line, onto to with CR LF line ends; lines of any length are copied
// whole. Stops in front of a character 26.
void CopyLines(TextFile& from, TextFile& to);

// Returns the failure not yet reported by an open, and clears it: for a reader that answers for
// its own file's failure (a checker that reads on after a control file's read failed).
int TakePendingFailure();

// At a character 26 that ended the reading of file (AtEnd is true, nothing pending): whether any
// byte follows it within the file's size at the open. Reads on past the mark.
bool DataAfterEndMark(TextFile& file);

// What a look through a whole file for one byte found.
struct FileScan {
  int openError = 0;         // why it did not open, as OpenRead says it; 0 when it opened
  bool device = false;       // a device or pipe: not read, since it may never end
  int readError = 0;         // a read failed, or the data ended before its size at the open
  int64_t bytesRead = 0;
  int64_t firstByte = -1;    // offset of the first byte sought, or -1
  bool bytesBehind = false;  // at least one byte follows it
};
// Opens name as OpenRead does and reads it no further than its size at the open, up to the
// first byte c and one byte after it. Apart from the run: the pending failure and the record of
// failed transfers stay as they were, whatever happens to this file.
FileScan ScanFile(const ShortText& name, char c);
