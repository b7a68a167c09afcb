// Running quorin (or any program) as a child of a companion: its arguments as separate words
// (no shell), standard input from /dev/null, standard output captured, standard error shared,
// no other descriptor of the companion handed on, and a time limit after which it is killed.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// What the child sent to standard output is kept no further than this (quorin writes a line).
inline constexpr size_t kMaxChildOutput = 4096;

struct ChildRun {
  int error = 0;          // it could not be started or waited for: the host's error number
  bool started = false;   // it was started (an error is then one of waiting for it)
                          // (errno; a Windows error code on Windows)
  bool timedOut = false;  // killed at the time limit
  int exitCode = -1;      // its exit code; -1 when it did not exit by itself
  int signal = 0;         // the signal that ended it (on Windows the status code of a crash,
                          // 0xC0000005 and such), 0 when it exited
  std::string output;     // the first kMaxChildOutput bytes of its standard output
};

// Whether the child ran and exited by itself with code 0; a child killed by a signal never did.
inline bool EndedWithZero(const ChildRun& run) {
  return run.error == 0 && !run.timedOut && run.signal == 0 && run.exitCode == 0;
}

// How an end by `signal` reads in a log: "signal 9"; on Windows "status 0xC0000005".
std::string SignalText(int signal);

// Runs program with args and waits for its end, at most `seconds`.
ChildRun RunChild(const std::string& program, const std::vector<std::string>& args, int seconds);
