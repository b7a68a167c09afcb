// Starting copies of the program for the reliability tests: with extra environment, a closed
// standard output or a file-size limit, many at once, and with the peak memory of each run.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

struct SpawnOptions {
  std::vector<std::string> environment;  // "NAME=value" added to the test's own
  std::string workingFolder;             // empty: stay where the test is
  bool closeStandardOutput = false;
  long fileSizeLimit = -1;               // RLIMIT_FSIZE in bytes, -1 for none
  bool measurePeak = false;              // run through quorin_peak_probe to fill peakKiB
};

struct SpawnResult {
  int exitCode = -1;   // -1 when the program did not exit normally
  int signal = 0;      // the signal that ended it, if any
  std::string output;  // standard output
  long peakKiB = 0;    // with measurePeak: peak resident memory of the run (ru_maxrss)
};

// Runs program with args (argv[0] is program) and waits for it.
SpawnResult Spawn(const std::string& program, const std::vector<std::string>& args,
                  const SpawnOptions& options = {});

// Starts program without waiting; its standard output goes to /dev/null.
pid_t Start(const std::string& program, const std::vector<std::string>& args);
SpawnResult Wait(pid_t child);
