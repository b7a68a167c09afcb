// The companions' standard streams and the real path of quorin on POSIX systems, through the
// seam of their host.
#include <cerrno>
#include <cstdlib>
#include <string>

#include "companion/companion_calls.h"
#include "companion/descriptor_io_posix.h"
#include "companion/log_line.h"
#include "companion/quorin_path.h"

void WriteErrorLine(std::string_view line) {
  std::string text = std::string(line) + "\n";
  WriteFully(STDERR_FILENO, text.data(), text.size());
}

void WriteLogLine(std::string_view program, std::string_view event) {
  WriteErrorLine(LogLine(program, event));
}

int WriteOutput(std::string_view text) {
  return WriteFully(STDOUT_FILENO, text.data(), text.size());
}

const char* const kQuorinFileName = "quorin";

int RealPathOf(const std::string& path, std::string* real) {
  char* resolved = seam::Realpath(path.c_str());
  if (resolved == nullptr) return errno;
  *real = resolved;
  // Realpath's result is allocated, so it is freed once copied.
  free(resolved);
  return 0;
}
