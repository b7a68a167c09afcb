// The companions' standard streams and the full path of quorin.exe on Windows, through the seam
// of their host. The streams are written with WriteFile, byte for byte (no text mode).
#include <string>

#include "companion/companion_calls_win32.h"
#include "companion/handle_io_win32.h"
#include "companion/log_line.h"
#include "companion/quorin_path.h"

namespace {

// A path may hold 32,767 characters.
constexpr DWORD kLongestPath = 32768;

// Started without the stream, the line goes nowhere: the run's work is still its work.
int WriteAll(DWORD which, std::string_view text) {
  HANDLE handle = winseam::StdHandle(which);
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return 0;
  return WriteWholeStream(handle, text.data(), text.size());
}

}  // namespace

void WriteErrorLine(std::string_view line) {
  WriteAll(STD_ERROR_HANDLE, std::string(line) + "\r\n");
}

void WriteLogLine(std::string_view program, std::string_view event) {
  WriteErrorLine(LogLine(program, event));
}

int WriteOutput(std::string_view text) { return WriteAll(STD_OUTPUT_HANDLE, text); }

const char* const kQuorinFileName = "quorin.exe";

// The full path of a file that is there; a folder is not quorin.
int RealPathOf(const std::string& path, std::string* real) {
  std::string full(kLongestPath, '\0');
  DWORD length = winseam::FullPath(path.c_str(), kLongestPath, full.data());
  if (length == 0) return LastWindowsError();
  if (length >= kLongestPath) return ERROR_FILENAME_EXCED_RANGE;
  full.resize(length);
  DWORD attributes = winseam::Attributes(full.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return LastWindowsError();
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return ERROR_DIRECTORY;
  *real = full;
  return 0;
}
