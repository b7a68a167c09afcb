// ErrorText on POSIX: the C library's words for an errno value, and the host's own error.
#include "companion/log_line.h"

#include <cstring>

#include "core/host.h"

std::string ErrorText(int error) {
  return error == kHostNotADocument ? "a device or a socket, not a file" : std::strerror(error);
}
