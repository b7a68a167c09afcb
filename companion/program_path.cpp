// The program's own path, by the host's rule.
#include "companion/program_path.h"

#include "core/host.h"

namespace {

// Room for most paths at the first ask.
constexpr int kFirstRoom = 4096;

}  // namespace

std::string ProgramPath() {
  std::string path(kFirstRoom, '\0');
  int length = HostProgramPath(path.data(), static_cast<int>(path.size()));
  if (length > static_cast<int>(path.size())) {
    path.resize(static_cast<size_t>(length));
    length = HostProgramPath(path.data(), length);
  }
  path.resize(length > 0 && length <= static_cast<int>(path.size()) ? length : 0);
  return path;
}
