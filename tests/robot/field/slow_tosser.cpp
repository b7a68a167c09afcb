// Preloaded into crashmail by the tosser race test: every Nth message file it creates waits a
// while before it is opened, as a tosser that a busy machine stops between its stat of a free
// number and its open of that number. crashmail creates them with fopen("w").
//
//   QUORIN_SLOW_TOSS_EVERY=N   every Nth new *.msg waits (unset or 0: none)
//   QUORIN_SLOW_TOSS_MS=M      for M milliseconds (default 200)
#include <dlfcn.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr long kDefaultMilliseconds = 200;

using Fopen = FILE* (*)(const char*, const char*);

bool CreatesAMessage(const char* path, const char* mode) {
  size_t length = path != nullptr ? strlen(path) : 0;
  return mode != nullptr && mode[0] == 'w' && length > 4 &&
         strcmp(path + length - 4, ".msg") == 0;
}

void MaybeWait() {
  static long count = 0;
  const char* every = getenv("QUORIN_SLOW_TOSS_EVERY");
  long n = every != nullptr ? strtol(every, nullptr, 10) : 0;
  if (n <= 0 || ++count % n != 0) return;
  const char* ms = getenv("QUORIN_SLOW_TOSS_MS");
  long wait = ms != nullptr ? strtol(ms, nullptr, 10) : kDefaultMilliseconds;
  struct timespec pause = {wait / 1000, (wait % 1000) * 1000000L};
  nanosleep(&pause, nullptr);
}

FILE* Open(const char* name, const char* path, const char* mode) {
  static Fopen real[2] = {nullptr, nullptr};
  int which = strcmp(name, "fopen") == 0 ? 0 : 1;
  if (real[which] == nullptr) real[which] = reinterpret_cast<Fopen>(dlsym(RTLD_NEXT, name));
  if (CreatesAMessage(path, mode)) MaybeWait();
  return real[which](path, mode);
}

}  // namespace

extern "C" FILE* fopen(const char* path, const char* mode) { return Open("fopen", path, mode); }
extern "C" FILE* fopen64(const char* path, const char* mode) {
  return Open("fopen64", path, mode);
}
