// Process start and wait for the reliability tests (see spawn.h).
#include "tests/reliability/spawn.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "tests/common/child_run.h"

namespace {

// A run that has not ended by then is killed and reported as not having exited.
constexpr std::chrono::seconds kRunLimit{120};

SpawnResult FromChild(const ChildResult& run) {
  SpawnResult result;
  result.exitCode = run.exitCode;
  result.signal = run.signal;
  result.output = run.output;
  return result;
}

}  // namespace

SpawnResult Wait(pid_t child) { return FromChild(WaitChild(child, kRunLimit)); }

SpawnResult Spawn(const std::string& program, const std::vector<std::string>& args,
                  const SpawnOptions& options) {
  // The probe's report goes to a file of this run's own, made anew: a name that another run
  // or user left behind in /tmp is never written or read.
  std::string report;
  if (options.measurePeak) {
    char pattern[] = "/tmp/quorin-peak-XXXXXX";
    int handle = mkstemp(pattern);
    if (handle < 0) throw std::runtime_error("cannot make the peak memory report's file");
    close(handle);
    report = pattern;
  }
  ChildCommand command;
  command.program = options.measurePeak ? QUORIN_PEAK_PROBE : program;
  if (options.measurePeak) command.args = {report, program};
  command.args.insert(command.args.end(), args.begin(), args.end());
  command.environment = options.environment;
  command.workingFolder = options.workingFolder;
  command.output.kind = options.closeStandardOutput ? ChildStream::kClose : ChildStream::kCapture;
  command.fileSizeLimit = options.fileSizeLimit;
  SpawnResult result = FromChild(RunChild(command, kRunLimit));
  if (options.measurePeak) {
    if (result.exitCode > 128) {  // the probe reports a signal as 128 + its number
      result.signal = result.exitCode - 128;
      result.exitCode = -1;
    }
    FILE* in = fopen(report.c_str(), "r");
    bool read = in != nullptr && fscanf(in, "%ld", &result.peakKiB) == 1;
    if (in != nullptr) fclose(in);
    unlink(report.c_str());
    if (!read) throw std::runtime_error("no peak memory report");
  }
  return result;
}

pid_t Start(const std::string& program, const std::vector<std::string>& args) {
  ChildCommand command;
  command.program = program;
  command.args = args;
  command.output.kind = ChildStream::kDiscard;
  return StartChild(command);
}
