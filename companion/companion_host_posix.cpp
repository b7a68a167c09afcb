// The companions' standard streams and the real path of quorin on POSIX systems, through the
// seam of their host.
#include <cerrno>
#include <cstdlib>
#include <string>

#include "companion/companion_calls.h"
#include "companion/log_line.h"
#include "companion/quorin_path.h"

namespace {

// Writes whole texts to the standard streams and resolves a path, reporting 0 or an error number,
// with WriteAll carrying on after partial writes and retrying those a signal interrupted.
int WriteAll(int handle, std::string_view text) {
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = seam::Write(handle, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    done += static_cast<size_t>(n);
  }
  return 0;
}

}  // namespace

// Joined with its newline first, so that the line can go out in one write; a failure is dropped.
void WriteErrorLine(std::string_view line) { WriteAll(STDERR_FILENO, std::string(line) + "\n"); }

void WriteLogLine(std::string_view program, std::string_view event) {
  WriteErrorLine(LogLine(program, event));
}

int WriteOutput(std::string_view text) { return WriteAll(STDOUT_FILENO, text); }

const char* const kQuorinFileName = "quorin";

int RealPathOf(const std::string& path, std::string* real) {
  char* resolved = seam::Realpath(path.c_str());
  if (resolved == nullptr) return errno;
  *real = resolved;
  // Realpath's result is allocated, so it is freed once copied.
  free(resolved);
  return 0;
}
