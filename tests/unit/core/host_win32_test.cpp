// The Windows host's sorting of open errors: those that mean there is no file to read, and the
// failures of the system, which a run reports rather than answer that a document is missing.
#include <gtest/gtest.h>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "core/host.h"

namespace {

TEST(HostOpenFoundNoFile, WindowsErrorsAreNoFileOrAFailure) {
  struct Case {
    const char* name;
    int error;
    bool noFile;
  };
  const Case cases[] = {
      {"ERROR_FILE_NOT_FOUND", ERROR_FILE_NOT_FOUND, true},
      {"ERROR_PATH_NOT_FOUND", ERROR_PATH_NOT_FOUND, true},
      {"ERROR_ACCESS_DENIED", ERROR_ACCESS_DENIED, true},
      {"ERROR_INVALID_NAME", ERROR_INVALID_NAME, true},
      {"ERROR_BAD_PATHNAME", ERROR_BAD_PATHNAME, true},
      {"ERROR_FILENAME_EXCED_RANGE", ERROR_FILENAME_EXCED_RANGE, true},
      {"ERROR_INVALID_DRIVE", ERROR_INVALID_DRIVE, true},
      {"ERROR_BAD_NETPATH", ERROR_BAD_NETPATH, true},
      {"ERROR_BAD_NET_NAME", ERROR_BAD_NET_NAME, true},
      {"ERROR_DIRECTORY (a folder)", ERROR_DIRECTORY, true},
      {"a device", kHostNotADocument, true},
      {"ERROR_GEN_FAILURE", ERROR_GEN_FAILURE, false},
      {"ERROR_NOT_READY (a drive without media)", ERROR_NOT_READY, false},
      {"ERROR_SHARING_VIOLATION (held by another program)", ERROR_SHARING_VIOLATION, false},
      {"ERROR_LOCK_VIOLATION", ERROR_LOCK_VIOLATION, false},
      {"ERROR_TOO_MANY_OPEN_FILES", ERROR_TOO_MANY_OPEN_FILES, false},
      {"ERROR_NOT_ENOUGH_MEMORY", ERROR_NOT_ENOUGH_MEMORY, false},
      {"ERROR_OUTOFMEMORY", ERROR_OUTOFMEMORY, false},
      {"ERROR_NETNAME_DELETED", ERROR_NETNAME_DELETED, false},
      {"ERROR_UNEXP_NET_ERR", ERROR_UNEXP_NET_ERR, false},
      {"ERROR_CRC", ERROR_CRC, false},
      {"ERROR_IO_DEVICE", ERROR_IO_DEVICE, false},
      {"ERROR_PIPE_BUSY", ERROR_PIPE_BUSY, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HostOpenFoundNoFile(c.error), c.noFile) << c.name;
  }
}

}  // namespace
