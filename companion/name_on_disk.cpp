// A name as the file system holds it, through quorin's own look-up.
#include "companion/name_on_disk.h"

#include <climits>

#include "core/host.h"

std::string NameOnDisk(const std::string& path) {
  char onDisk[PATH_MAX];
  if (!HostNameOnDisk(path.c_str(), onDisk, sizeof onDisk)) return path;
  return onDisk;
}
