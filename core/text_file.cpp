// TextFile: buffered line reading and appending, the character-26 rules, and the pending
// failure under which reads give nothing and writes do nothing until the next open.
#include "core/text_file.h"

#include <cstring>

#include "core/line_scan.h"
#include "core/profile.h"

int PendingFailure = 0;
bool TransferFailed = false;
TextFile StandardOutput;

namespace {

// How far from its end an appended file is searched for a character 26.
constexpr int kEndMarkWindow = 128;

void NoteFailure(long error) {
  PendingFailure = error > 0 ? static_cast<int>(error) : kHostIoError;
  TransferFailed = true;
}

// The name as the host opens it: zero-ended, cut to the profile's limit.
bool HostName(const ShortText& name, char (&out)[kShortTextMax + 1]) {
  int count = name.length < kOpenNameLimit ? name.length : kOpenNameLimit;
  if (count == 0 || memchr(name.chars, 0, static_cast<size_t>(count)) != nullptr) return false;
  memcpy(out, name.chars, static_cast<size_t>(count));
  out[count] = '\0';
  return true;
}

// Writes all the bytes. A device may take them in parts; on a disk file a short write is
// followed by another, which reports why the disk took less (full, or over a size limit).
bool WriteAll(TextFile& file, const char* bytes, size_t count) {
  while (count > 0) {
    long written = HostWrite(file.host, bytes, static_cast<long>(count));
    if (written <= 0) {
      NoteFailure(-written);
      return false;
    }
    bytes += written;
    count -= static_cast<size_t>(written);
  }
  return true;
}

bool FlushBuffer(TextFile& file) {
  int count = file.end;
  file.end = 0;
  return WriteAll(file, file.buffer, static_cast<size_t>(count));
}

// Removes a character 26 that ends the data of the file, and everything behind it.
int CutEndMark(TextFile& file) {
  int64_t size = HostFileSize(file.host);
  if (size < 0) return static_cast<int>(-size);
  int window = size < kEndMarkWindow ? static_cast<int>(size) : kEndMarkWindow;
  char tail[kEndMarkWindow];
  long got = HostReadAt(file.host, size - window, tail, window);
  if (got < 0) return static_cast<int>(-got);
  if (got < window) return kHostIoError;  // cut short under us: its end is not known
  const void* mark = memchr(tail, kEndOfData, static_cast<size_t>(got));
  if (mark == nullptr) return 0;
  return HostTruncate(file.host, size - window + (static_cast<const char*>(mark) - tail));
}

// Offset of the first c in the bytes; count if there is none.
size_t FindByte(const char* bytes, size_t count, char c) {
  const void* at = memchr(bytes, c, count);
  return at != nullptr ? static_cast<size_t>(static_cast<const char*>(at) - bytes) : count;
}

int Opened(TextFile& file, int status, TextFileMode mode) {
  if (status == 0) {
    file.mode = mode;
    file.start = file.end = 0;
    file.dataEnded = false;
  }
  int reported = status != 0 ? status : PendingFailure;
  PendingFailure = 0;
  return reported;
}

}  // namespace

void StartStandardOutput() {
  StandardOutput.host = HostStandardOutput();
  StandardOutput.mode = TextFileMode::kWriting;
  StandardOutput.end = 0;
}

namespace {

// Opens a file for reading (kRead or kDocument); 0 or an error number. The pending failure is
// not looked at.
int OpenWithoutReport(TextFile& file, const ShortText& name, HostAccess access) {
  char path[kShortTextMax + 1];
  int status = HostName(name, path) ? HostOpen(path, access, &file.host) : kHostNoSuchFile;
  int64_t size = -1;
  if (status == 0 && !file.host.device) {
    // Read no further than the file reaches now: a document or control file that is also the
    // destination would otherwise feed the answer back to itself until the disk is full.
    size = HostFileSize(file.host);
    if (size < 0) {
      status = static_cast<int>(-size);
      HostClose(file.host);
    }
  }
  if (status == 0) {
    file.mode = TextFileMode::kReading;
    file.start = file.end = 0;
    file.dataEnded = false;
    file.unread = size;
  }
  return status;
}

// OpenRead and OpenDocument.
int OpenToRead(TextFile& file, const ShortText& name, HostAccess access) {
  CloseFile(file);
  int status = OpenWithoutReport(file, name, access);
  int64_t unread = file.unread;
  int reported = Opened(file, status, TextFileMode::kReading);
  file.unread = unread;
  return reported;
}

}  // namespace

int OpenRead(TextFile& file, const ShortText& name) {
  return OpenToRead(file, name, HostAccess::kRead);
}

int OpenDocument(TextFile& file, const ShortText& name) {
  return OpenToRead(file, name, HostAccess::kDocument);
}

ShortText FileBehind(const ShortText& name) {
  char path[kShortTextMax + 1];
  if (!HostName(name, path)) return name;
  char behind[kShortTextMax];
  int length = HostFileBehind(path, behind, kShortTextMax);
  if (length <= 0 || length > kShortTextMax) return name;
  return MakeText(behind, static_cast<size_t>(length));
}

int OpenAppend(TextFile& file, const ShortText& name) {
  CloseFile(file);
  char path[kShortTextMax + 1];
  int status = HostName(name, path) ? HostOpen(path, HostAccess::kAppend, &file.host) : kHostNoSuchFile;
  if (status == 0 && !file.host.device) {
    // A file whose end cannot be checked is not appended to: the answer could land behind
    // a character 26, where no reader finds it.
    status = CutEndMark(file);
    if (status != 0) HostClose(file.host);
  }
  return Opened(file, status, TextFileMode::kWriting);
}

namespace {

// Refills the read buffer: the bytes now in it, 0 at the end of the data, or a negative error
// number. A disk file is read no further than its size at the open.
long ReadBlock(TextFile& file) {
  long want = kTextBufferSize;
  if (file.unread >= 0 && file.unread < want) want = static_cast<long>(file.unread);
  long got = want > 0 ? HostRead(file.host, file.buffer, want) : 0;
  if (got < 0) return got;
  // A disk file whose data ends before the size it had at the open was cut short under the
  // reader (or the device failed): sending what came as if it were all would be a false answer.
  if (got == 0 && want > 0 && file.unread > 0) return -kHostIoError;
  file.start = 0;
  file.end = static_cast<int>(got);
  if (file.unread > 0) file.unread -= got;
  if (got == 0) file.dataEnded = true;
  return got;
}

// Refills the read buffer; false at the end of the data or on failure, which is then pending.
bool FillBuffer(TextFile& file) {
  if (PendingFailure != 0 || file.dataEnded) return false;
  long got = ReadBlock(file);
  if (got < 0) NoteFailure(-got);
  return got > 0;
}

}  // namespace

int TakePendingFailure() {
  int failure = PendingFailure;
  PendingFailure = 0;
  return failure;
}

bool DataAfterEndMark(TextFile& file) {
  if (PendingFailure != 0 || file.mode != TextFileMode::kReading || file.start >= file.end ||
      file.buffer[file.start] != kEndOfData) {
    return false;
  }
  ++file.start;
  return file.start < file.end || FillBuffer(file);
}

FileScan ScanFile(const ShortText& name, char c) {
  static TextFile file;
  FileScan scan;
  // Opened as a document is: a device is not opened for it.
  scan.openError = OpenWithoutReport(file, name, HostAccess::kDocument);
  if (scan.openError != 0) return scan;
  scan.device = file.host.device;
  while (!scan.device && !file.dataEnded) {
    long got = ReadBlock(file);
    if (got < 0) {
      scan.readError = static_cast<int>(-got);
      break;
    }
    if (scan.firstByte < 0) {
      size_t at = FindByte(file.buffer, static_cast<size_t>(got), c);
      if (at < static_cast<size_t>(got)) scan.firstByte = scan.bytesRead + static_cast<int64_t>(at);
    }
    scan.bytesRead += got;
    if (scan.firstByte >= 0 && scan.firstByte + 1 < scan.bytesRead) break;
  }
  scan.bytesBehind = scan.firstByte >= 0 && scan.firstByte + 1 < scan.bytesRead;
  HostClose(file.host);
  file.mode = TextFileMode::kClosed;
  return scan;
}

bool AtEnd(TextFile& file) {
  if (PendingFailure != 0 || file.mode != TextFileMode::kReading) return true;
  if (file.start == file.end && !FillBuffer(file)) return true;
  return file.buffer[file.start] == kEndOfData;
}

namespace {

// Skips the rest of the line being read and its line end; a character 26 stays unread.
void SkipRestOfLine(TextFile& file) {
  for (;;) {
    if (file.start == file.end && !FillBuffer(file)) return;
    const char* bytes = file.buffer + file.start;
    size_t available = static_cast<size_t>(file.end - file.start);
    size_t count = FindLineBreak(bytes, available);
    file.start += static_cast<int>(count);
    file.lineLength += static_cast<int64_t>(count);
    if (count == available) continue;
    char c = bytes[count];
    if (c == kEndOfData) {
      file.lineEnd = LineEnd::kEndMark;
      return;
    }
    ++file.start;
    file.lineEnd = c == 13 ? LineEnd::kCr : LineEnd::kLf;
    if (c == 13 && (file.start < file.end || FillBuffer(file)) && file.buffer[file.start] == 10) {
      ++file.start;
      file.lineEnd = LineEnd::kCrLf;
    }
    return;
  }
}

}  // namespace

ShortText ReadLine(TextFile& file) {
  ShortText line;
  file.lineLength = 0;
  file.lineEnd = LineEnd::kNone;
  if (PendingFailure != 0 || file.mode != TextFileMode::kReading) return line;
  // Copy up to the line end or 255 characters.
  for (;;) {
    if (file.start == file.end && !FillBuffer(file)) {
      file.lineLength = line.length;
      return line;
    }
    const char* bytes = file.buffer + file.start;
    size_t available = static_cast<size_t>(file.end - file.start);
    size_t room = static_cast<size_t>(kShortTextMax - line.length);
    size_t look = available < room ? available : room;
    size_t count = FindLineBreak(bytes, look);
    memcpy(line.chars + line.length, bytes, count);
    line.length = static_cast<uint8_t>(line.length + count);
    file.start += static_cast<int>(count);
    if (count < look || line.length == kShortTextMax) break;
  }
  file.lineLength = line.length;
  SkipRestOfLine(file);
  return line;
}

void SkipLinesWithout(TextFile& file, char c) {
  if (PendingFailure != 0 || file.mode != TextFileMode::kReading) return;
  const char* bytes = file.buffer + file.start;
  size_t available = static_cast<size_t>(file.end - file.start);
  size_t span = FindByte(bytes, available, c);
  span = FindByte(bytes, span, kEndOfData);
  // A CR that ends the buffer may pair with a LF not yet read: its line stays for ReadLine.
  if (span == available && span > 0 && bytes[span - 1] == 13) --span;
  // Back to the start of the line that span lies in.
  while (span > 0 && bytes[span - 1] != 13 && bytes[span - 1] != 10) --span;
  file.start += static_cast<int>(span);
}

void WriteBytes(TextFile& file, const char* bytes, size_t count) {
  if (PendingFailure != 0 || file.mode != TextFileMode::kWriting) return;
  // Large runs go straight from the caller's bytes to the file.
  if (count >= kTextBufferSize / 2) {
    if (file.end > 0 && !FlushBuffer(file)) return;
    WriteAll(file, bytes, count);
    return;
  }
  while (count > 0) {
    size_t room = static_cast<size_t>(kTextBufferSize - file.end);
    size_t take = count < room ? count : room;
    memcpy(file.buffer + file.end, bytes, take);
    file.end += static_cast<int>(take);
    bytes += take;
    count -= take;
    if (file.end == kTextBufferSize && !FlushBuffer(file)) return;
  }
}

void WriteLineEnd(TextFile& file) {
  WriteBytes(file, "\r\n", 2);
  // A device or pipe gets every line as soon as it is complete.
  if (file.host.device && file.end > 0 && PendingFailure == 0) FlushBuffer(file);
}

void WriteText(TextFile& file, const ShortText& text) { WriteBytes(file, text.chars, text.length); }

void WriteLine(TextFile& file, const ShortText& text) {
  WriteText(file, text);
  WriteLineEnd(file);
}

void CloseFile(TextFile& file) {
  if (file.mode == TextFileMode::kClosed) return;
  bool writing = file.mode == TextFileMode::kWriting;
  if (writing && file.end > 0) FlushBuffer(file);
  if (HostClose(file.host) != 0 && writing) TransferFailed = true;
  file.mode = TextFileMode::kClosed;
  file.start = file.end = 0;
}

namespace {

// Runs at least this long are passed on as they stand; a shorter one means lines that need
// their line ends rewritten, which the line-by-line copy below does faster.
constexpr size_t kLongRun = 4096;

bool IsLineBreak(char c) { return c == 13 || c == 10 || c == kEndOfData; }

// Puts bytes into the write buffer of to; false once a write has failed.
inline bool Put(TextFile& to, const char* bytes, size_t count) {
  if (static_cast<size_t>(kTextBufferSize - to.end) >= count) {
    memcpy(to.buffer + to.end, bytes, count);
    to.end += static_cast<int>(count);
    return true;
  }
  WriteBytes(to, bytes, count);
  return PendingFailure == 0;
}

// Writes the lines from at that end with a lone LF, many at a time, as CR LF lines into the write
// buffer of to; returns whether they reach end.
inline bool ExpandBufferedLineFeeds(const char* bytes, size_t end, size_t& at, TextFile& to,
                                    bool& midLine) {
  size_t written = 0;
  size_t taken = ExpandLineFeeds(bytes + at, end - at, to.buffer + to.end,
                                 static_cast<size_t>(kTextBufferSize - to.end), &written);
  if (taken == 0) return false;
  to.end += static_cast<int>(written);
  at += taken;
  midLine = bytes[at - 1] != 10;
  return at == end;
}

// Copies the lines in the rest of the read buffer of from onto to, each line end (CR, LF or
// CR LF) written as CR LF. Stops at the end of the buffer, after a CR that ends it (its LF,
// if any, is in the next buffer), after a line that ends with CR LF and in front of a
// character 26. Returns whether the last bytes passed on are a line without its line end.
bool CopyBufferedLines(TextFile& from, TextFile& to, bool midLine) {
  const char* bytes = from.buffer;
  size_t at = static_cast<size_t>(from.start);
  const size_t end = static_cast<size_t>(from.end);
  while (at < end) {
    // Lines that end with a lone LF, many at a time; a device gets each line as it is complete.
    if (!to.host.device && ExpandBufferedLineFeeds(bytes, end, at, to, midLine)) break;
    size_t room = static_cast<size_t>(kTextBufferSize - to.end);
    size_t count = CopyToLineBreak(bytes + at, end - at, to.buffer + to.end, room);
    to.end += static_cast<int>(count);
    at += count;
    if (count > 0) midLine = true;
    if (at == end) break;
    // The write buffer is full in the middle of a line.
    if (count == room && !IsLineBreak(bytes[at])) {
      if (!FlushBuffer(to)) break;
      continue;
    }
    if (bytes[at] == kEndOfData) break;
    // A CR that ends the buffer may pair with a LF at the start of the next one.
    bool crAtEnd = bytes[at] == 13 && at + 1 == end;
    bool pair = bytes[at] == 13 && !crAtEnd && bytes[at + 1] == 10;
    at += pair ? 2 : 1;
    if (!Put(to, "\r\n", 2)) break;
    midLine = false;
    if (to.host.device && !FlushBuffer(to)) break;
    if (crAtEnd) {
      from.start = static_cast<int>(at);
      if (FillBuffer(from) && from.buffer[0] == 10) from.start = 1;
      return midLine;
    }
    // A CR LF line: what follows may be a long unchanged run again.
    if (pair) break;
  }
  from.start = static_cast<int>(at);
  return midLine;
}

}  // namespace

void CopyLines(TextFile& from, TextFile& to) {
  bool midLine = false;  // bytes of a line have been passed on, its line end not yet
  if (to.mode != TextFileMode::kWriting) return;
  while (PendingFailure == 0 && from.mode == TextFileMode::kReading) {
    if (from.start == from.end && !FillBuffer(from)) break;
    const char* bytes = from.buffer + from.start;
    size_t available = static_cast<size_t>(from.end - from.start);
    if (bytes[0] == kEndOfData) break;
    // Ordinary bytes and CR LF pairs need no change: a long run of them goes on in one piece,
    // straight from the read buffer when it is long enough.
    size_t run = FindCleanRun(bytes, available);
    if (run == available || run >= kLongRun) {
      WriteBytes(to, bytes, run);
      from.start += static_cast<int>(run);
      midLine = bytes[run - 1] != 10;
      if (to.host.device && to.end > 0 && PendingFailure == 0) FlushBuffer(to);
      continue;
    }
    midLine = CopyBufferedLines(from, to, midLine);
  }
  if (midLine) WriteLineEnd(to);
}
