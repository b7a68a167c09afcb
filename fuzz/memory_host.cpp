// The in-memory host layer of the fuzz targets (see memory_host.h).
#include "fuzz/memory_host.h"

#include <cerrno>
#include <cstring>
#include <map>

#include "core/host.h"

// Stands in for the operating system beneath the file code, keeping files as byte strings in
// memory. A run begins with MemoryHostReset, then MemoryHostPut adds its files; HostOpen ties a
// new handle number to a stored file, and the later calls look that number up. The configuration
// can split transfers into chunks or make one chosen read or write fail. All state is global, so
// runs must follow one another.
const bool kHostSlashEndsFolder = true;
const int kHostIoError = 5;  // EIO
std::jmp_buf MemoryHostExitPoint;
int MemoryHostExitCode = -1;

namespace {

struct Stored {
  std::string bytes;
  bool device = false;
};

// The file pointer leads to an entry of g_files or to g_document. A std::map does not move its
// entries when others are added, so the pointer holds until MemoryHostReset clears both maps.
struct Handle {
  Stored* file = nullptr;
  size_t position = 0;
  bool append = false;
};

constexpr int kStandardOutputHandle = 1;
// Numbering starts past the three standard streams, so an opened file is never mistaken for
// standard output.
constexpr int kFirstHandle = 3;

MemoryHostConfig g_config;
std::map<std::string, Stored> g_files;
Stored g_stdout{std::string(), true};
Stored g_document;
std::map<int, Handle> g_handles;
int g_nextHandle = kFirstHandle;
std::vector<std::string> g_words;
std::vector<char*> g_wordPointers;
size_t g_readCall = 0, g_writeCall = 0;

// Sizes are used in rotation. Callers raise the count first, so with {4, 7} large transfers take
// 7, 4, 7 bytes. A size of 0 means the full amount, since a read of 0 bytes would look like the
// end of the file.
long Chunk(const std::vector<uint8_t>& sizes, size_t call, long size) {
  if (sizes.empty()) return size;
  long chunk = sizes[call % sizes.size()];
  if (chunk == 0 || chunk > size) return size;
  return chunk;
}

}  // namespace

// The arguments from MemoryHostSetArguments are not cleared here and stay for the next run.
void MemoryHostReset(const MemoryHostConfig& config) {
  g_config = config;
  g_files.clear();
  g_stdout.bytes.clear();
  g_document.bytes = config.fallbackDocument;
  g_handles.clear();
  g_nextHandle = kFirstHandle;
  g_readCall = g_writeCall = 0;
  MemoryHostExitCode = -1;
}

void MemoryHostPut(const std::string& name, const std::string& bytes, bool device) {
  g_files[name] = Stored{bytes, device};
}

const std::string& MemoryHostGet(const std::string& name) { return g_files[name].bytes; }
const std::string& MemoryHostStandardOutput() { return g_stdout.bytes; }

void MemoryHostSetArguments(const std::vector<std::string>& words) {
  g_words = words;
  g_wordPointers.clear();
  // The pointers lead into g_words, the host's own copy, so they hold until the arguments are set
  // again.
  for (std::string& w : g_words) g_wordPointers.push_back(w.data());
}

int MemoryHostOpenCount() { return static_cast<int>(g_handles.size()); }

void HostStartRun(int, char**) {}

int HostProgramPath(char* out, int size) {
  static const char kPath[] = "/q/quorin";
  int n = static_cast<int>(sizeof kPath - 1);
  if (n > size) n = size;
  memcpy(out, kPath, static_cast<size_t>(n));
  // The full length is returned even when the copy was cut, so the caller can tell: with size 4 it
  // gets 4 bytes and the result 9. No NUL is written.
  return static_cast<int>(sizeof kPath - 1);
}

int HostFileBehind(const char* name, char* out, int size) {
  int length = static_cast<int>(strlen(name));
  memcpy(out, name, static_cast<size_t>(length < size ? length : size));
  return length;
}

int HostArgumentPieceCount() { return static_cast<int>(g_wordPointers.size()); }

const char* HostArgumentPiece(int index) {
  // Index 1 is the first argument; an index outside the list gives an empty string.
  if (index < 1 || index > static_cast<int>(g_wordPointers.size())) return "";
  return g_wordPointers[static_cast<size_t>(index - 1)];
}

int HostOpen(const char* name, HostAccess access, HostFile* file) {
  Stored* stored = nullptr;
  auto found = g_files.find(name);
  if (found != g_files.end()) {
    stored = &found->second;
  } else if (g_config.openUnknown && access == HostAccess::kRead) {
    stored = &g_document;
  } else {
    return ENOENT;
  }
  // A file being appended to is not also read: a run would copy its own growing answer.
  for (const auto& [number, open] : g_handles) {
    // Several readers, or several appenders, may share one file; only a mix of the two is refused.
    if (open.file == stored && open.append != (access == HostAccess::kAppend)) return EBUSY;
  }
  int handle = g_nextHandle++;
  g_handles[handle] = Handle{stored, 0, access == HostAccess::kAppend};
  file->handle = handle;
  file->device = stored->device;
  return 0;
}

// Names are held as written.
bool HostNameOnDisk(const char* name, char* out, int size) {
  size_t length = strlen(name);
  // The NUL needs room too, so a size of 10 takes names of up to 9 characters.
  if (length >= static_cast<size_t>(size)) return false;
  memcpy(out, name, length + 1);
  return true;
}

// EBUSY: the destination, which this host does not also read.
bool HostOpenFoundNoFile(int error) { return error == ENOENT || error == EBUSY; }

long HostRead(const HostFile& file, char* buffer, long size) {
  auto h = g_handles.find(file.handle);
  if (h == g_handles.end() || h->second.append) return -EBADF;
  // The count covers reads of all files since the reset and is raised first, so failRead 1 hits
  // the first read and 0 hits none.
  if (++g_readCall == static_cast<size_t>(g_config.failRead)) return -EIO;
  Handle& handle = h->second;
  const std::string& bytes = handle.file->bytes;
  long left = static_cast<long>(bytes.size() - handle.position);
  long take = Chunk(g_config.readChunks, g_readCall, size);
  if (take > left) take = left;
  memcpy(buffer, bytes.data() + handle.position, static_cast<size_t>(take));
  handle.position += static_cast<size_t>(take);
  return take;
}

// Unlike HostRead, this also works on a handle opened for appending, ignores chunks and failRead,
// and leaves the position alone.
long HostReadAt(const HostFile& file, int64_t offset, char* buffer, long size) {
  auto h = g_handles.find(file.handle);
  if (h == g_handles.end()) return -EBADF;
  const std::string& bytes = h->second.file->bytes;
  if (offset < 0) return -EINVAL;
  if (static_cast<size_t>(offset) >= bytes.size()) return 0;
  long left = static_cast<long>(bytes.size() - static_cast<size_t>(offset));
  long take = size < left ? size : left;
  memcpy(buffer, bytes.data() + offset, static_cast<size_t>(take));
  return take;
}

long HostWrite(const HostFile& file, const char* buffer, long size) {
  Stored* target = nullptr;
  if (file.handle == kStandardOutputHandle) {
    target = &g_stdout;
  } else {
    auto h = g_handles.find(file.handle);
    if (h == g_handles.end() || !h->second.append) return -EBADF;
    target = h->second.file;
  }
  // A failing write stores nothing, but it still counts as a call.
  if (++g_writeCall == static_cast<size_t>(g_config.failWrite)) return -ENOSPC;
  long take = target->device ? size : Chunk(g_config.writeChunks, g_writeCall, size);
  // Writes go to the end of the bytes whatever the handle's position, so after HostTruncate the
  // next one follows the cut.
  target->bytes.append(buffer, static_cast<size_t>(take));
  return take;
}

int64_t HostFileSize(const HostFile& file) {
  auto h = g_handles.find(file.handle);
  if (h == g_handles.end()) return -EBADF;
  return static_cast<int64_t>(h->second.file->bytes.size());
}

int HostTruncate(const HostFile& file, int64_t size) {
  auto h = g_handles.find(file.handle);
  // Errors are positive here and in HostOpen and HostClose, while the calls that return a byte
  // count give them as negative numbers.
  if (h == g_handles.end() || !h->second.append || size < 0) return EINVAL;
  h->second.file->bytes.resize(static_cast<size_t>(size));
  return 0;
}

int HostClose(HostFile& file) {
  int handle = file.handle;
  // Cleared before the lookup, so closing the same HostFile again returns 0.
  file.handle = -1;
  if (handle < 0) return 0;
  if (g_handles.erase(handle) == 0) return EBADF;
  return 0;
}

HostFile HostStandardOutput() {
  HostFile file;
  file.handle = kStandardOutputHandle;
  file.device = true;
  return file;
}

void HostEndOnInterrupt(int) {}

void HostExit(int code) {
  MemoryHostExitCode = code;
  // Control must not return to the caller, so it jumps to where MemoryHostExitPoint was set. The 1
  // tells that arrival from the first pass through setjmp, which gives 0.
  std::longjmp(MemoryHostExitPoint, 1);
}
