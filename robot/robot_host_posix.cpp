// The robot's host layer on POSIX systems: the only place where quorin-robot calls the system.
#include "robot/robot_host.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace {

ssize_t ReadFully(int handle, char* buffer, size_t size, off_t offset) {
  size_t done = 0;
  while (done < size) {
    ssize_t n = pread(handle, buffer + done, size - done, offset + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  return static_cast<ssize_t>(done);
}

int WriteFully(int handle, const char* data, size_t size) {
  size_t done = 0;
  while (done < size) {
    ssize_t n = write(handle, data + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    done += static_cast<size_t>(n);
  }
  return 0;
}

int CloseKeepingError(int handle, int error) {
  if (close(handle) != 0 && error == 0) error = errno;
  return error;
}


}  // namespace


int RobotListFolder(const std::string& folder,
                    const std::function<void(const char* name, bool maybeFile)>& each) {
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return errno;
  int error = 0;
  for (;;) {
    errno = 0;
    struct dirent* entry = readdir(dir);
    if (entry == nullptr) {
      error = errno;
      break;
    }
    const char* name = entry->d_name;
    if (strcmp(name, ".") == 0 || strcmp(name, "..") == 0) continue;
    each(name, entry->d_type == DT_REG || entry->d_type == DT_UNKNOWN);
  }
  closedir(dir);
  return error;
}

int RobotTakeLock(const std::string& path, RobotLock* lock) {
  int handle = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (handle < 0) return errno;
  while (flock(handle, LOCK_EX) != 0) {
    if (errno != EINTR) return CloseKeepingError(handle, errno);
  }
  lock->handle = handle;
  return 0;
}

std::string RobotReadLockNote(const RobotLock& lock) {
  char buffer[64];
  ssize_t n = ReadFully(lock.handle, buffer, sizeof buffer, 0);
  if (n <= 0) return std::string();
  return std::string(buffer, static_cast<size_t>(n));
}

int RobotWriteLockNote(const RobotLock& lock, const std::string& note) {
  if (ftruncate(lock.handle, 0) != 0) return errno;
  size_t done = 0;
  while (done < note.size()) {
    ssize_t n = pwrite(lock.handle, note.data() + done, note.size() - done,
                       static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    done += static_cast<size_t>(n);
  }
  return 0;
}

void RobotReleaseLock(RobotLock& lock) {
  if (lock.handle >= 0) close(lock.handle);
  lock.handle = -1;
}

// Opens a stored message for reading without following a link or waiting on a FIFO; a link
// is no file of the folder's.
static int OpenToRead(const std::string& path, FileRead& result) {
  int handle = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (handle < 0) {
    result.error = errno;
    if (errno == ELOOP) result.notAFile = true;
  }
  return handle;
}

FileRead RobotReadFile(const std::string& path, size_t limit) {
  FileRead result;
  int handle = OpenToRead(path, result);
  if (handle < 0) return result;
  struct stat info;
  if (fstat(handle, &info) != 0) {
    result.error = errno;
    close(handle);
    return result;
  }
  if (!S_ISREG(info.st_mode)) {
    result.notAFile = true;
    close(handle);
    return result;
  }
  result.identity = {static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino)};
  size_t want = limit;
  if (info.st_size >= 0 && static_cast<uint64_t>(info.st_size) < want) {
    want = static_cast<size_t>(info.st_size);
  }
  result.bytes.resize(want);
  ssize_t n = ReadFully(handle, result.bytes.data(), want, 0);
  if (n < 0) {
    result.error = errno;
    result.bytes.clear();
  } else {
    result.bytes.resize(static_cast<size_t>(n));
    result.complete = static_cast<off_t>(n) >= info.st_size;
  }
  close(handle);
  return result;
}

FileRead RobotReadHead(const std::string& path, size_t limit) {
  FileRead result;
  int handle = OpenToRead(path, result);
  if (handle < 0) return result;
  result.bytes.resize(limit);
  size_t done = 0;
  while (done < limit) {
    ssize_t n = read(handle, result.bytes.data() + done, limit - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      result.error = errno == EISDIR ? 0 : errno;
      result.notAFile = errno == EISDIR;
      break;
    }
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  result.bytes.resize(done);
  close(handle);
  return result;
}

int RobotWriteNewFile(const std::string& folder, const std::string& tempName,
                      const std::string& bytes) {
  std::string temp = folder + tempName;
  int handle = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (handle < 0) return errno;
  int error = CloseKeepingError(handle, WriteFully(handle, bytes.data(), bytes.size()));
  if (error != 0) unlink(temp.c_str());
  return error;
}

int RobotNameMessage(const std::string& folder, const std::string& tempName, uint32_t first,
                     uint32_t* number) {
  std::string temp = folder + tempName;
  int error = 0;
  for (uint32_t n = first;; ++n) {
    if (n == 0) {
      error = ENOSPC;  // every number is taken
      break;
    }
    std::string name = folder + std::to_string(n) + ".msg";
    if (link(temp.c_str(), name.c_str()) == 0) {
      *number = n;
      break;
    }
    if (errno != EEXIST) {
      error = errno;
      break;
    }
  }
  unlink(temp.c_str());
  return error;
}

int RobotFlushFolder(const std::string& folder) {
  int handle = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (handle < 0) return errno;
  int error = syncfs(handle) == 0 ? 0 : errno;
  return CloseKeepingError(handle, error);
}

int RobotMarkMessage(const std::string& path, const FileIdentity& identity, uint16_t expected,
                     uint16_t attribute) {
#if defined(QUORIN_ROBOT_CRASH_BEFORE_MARK)
  // The test build dies here, between the replies on disk and the first mark.
  raise(SIGKILL);
#endif
  int handle = open(path.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (handle < 0) return errno;
  struct stat info;
  int error = 0;
  unsigned char word[2];
  if (fstat(handle, &info) != 0) {
    error = errno;
  } else if (static_cast<uint64_t>(info.st_dev) != identity.device ||
             static_cast<uint64_t>(info.st_ino) != identity.inode) {
    error = ESTALE;  // replaced since it was read
  } else if (ReadFully(handle, reinterpret_cast<char*>(word), 2, 186) != 2) {
    error = errno != 0 ? errno : EIO;
  } else if ((word[0] | (word[1] << 8)) != expected) {
    error = ESTALE;  // changed since it was read
  } else {
    word[0] = static_cast<unsigned char>(attribute & 0xFF);
    word[1] = static_cast<unsigned char>(attribute >> 8);
    ssize_t n;
    do {
      n = pwrite(handle, word, 2, 186);
    } while (n < 0 && errno == EINTR);
    if (n != 2) error = n < 0 ? errno : EIO;
  }
  return CloseKeepingError(handle, error);
}

int RobotMakeEmptyFile(const std::string& path) {
  int handle = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (handle < 0) return errno;
  return CloseKeepingError(handle, 0);
}

int RobotRemoveFile(const std::string& path) { return unlink(path.c_str()) == 0 ? 0 : errno; }

int RobotMakePrivateFolder(std::string* path) {
  // The folder's path is one of quorin's words: it must hold no blank and stay short.
  std::string base = "/tmp";
  const char* tmpdir = getenv("TMPDIR");
  if (tmpdir != nullptr && tmpdir[0] == '/' && strlen(tmpdir) < 160 &&
      strpbrk(tmpdir, " \t\r\n") == nullptr) {
    base = tmpdir;
  }
  std::string pattern = base + "/quorin-robot.XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) return errno;
  *path = pattern;
  return 0;
}

void RobotRemoveFolder(const std::string& path) {
  RobotListFolder(path, [&](const char* name, bool) { unlink((path + "/" + name).c_str()); });
  rmdir(path.c_str());
}

LocalTime RobotNow() {
  time_t now = time(nullptr);
  struct tm parts;
  localtime_r(&now, &parts);
  return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour,
          parts.tm_min,         parts.tm_sec,     static_cast<int64_t>(now)};
}

int RobotProcessId() { return static_cast<int>(getpid()); }
