// hold_lock FILE SECONDS: holds an exclusive lock over every byte a lock can name in FILE for
// SECONDS, so that a run appending to FILE waits in its open. Says "locked" once it holds it.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: hold_lock FILE SECONDS\n");
    return 2;
  }
  HANDLE file = CreateFileA(argv[1], GENERIC_READ | GENERIC_WRITE,
                            FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    fprintf(stderr, "hold_lock: cannot open %s (error %lu)\n", argv[1], GetLastError());
    return 1;
  }
  OVERLAPPED from = {};
  if (!LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 0xFFFFFFFFu,
                  0xFFFFFFFFu, &from)) {
    fprintf(stderr, "hold_lock: cannot lock %s (error %lu)\n", argv[1], GetLastError());
    return 1;
  }
  printf("locked\n");
  fflush(stdout);
  Sleep(static_cast<DWORD>(atoi(argv[2])) * 1000u);
  return 0;
}
