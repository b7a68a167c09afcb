// Process start and wait for the reliability tests (see spawn.h).
#include "tests/reliability/spawn.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace {

std::vector<char*> Argv(const std::string& program, const std::vector<std::string>& args) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  return argv;
}

}  // namespace

SpawnResult Wait(pid_t child) {
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) throw std::runtime_error("wait4 failed");
  }
  SpawnResult result;
  if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  return result;
}

SpawnResult Spawn(const std::string& program, const std::vector<std::string>& args,
                  const SpawnOptions& options) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) throw std::runtime_error("pipe failed");
  std::string report = "/tmp/quorin-peak-" + std::to_string(getpid());
  std::vector<std::string> probed = {report, program};
  probed.insert(probed.end(), args.begin(), args.end());
  std::string launched = options.measurePeak ? QUORIN_PEAK_PROBE : program;
  std::vector<char*> argv = options.measurePeak ? Argv(launched, probed) : Argv(program, args);
  pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    close(pipeEnds[0]);
    if (options.closeStandardOutput) {
      close(1);
    } else {
      dup2(pipeEnds[1], 1);
    }
    close(pipeEnds[1]);
    for (const std::string& entry : options.environment) putenv(const_cast<char*>(entry.c_str()));
    if (options.fileSizeLimit >= 0) {
      struct rlimit limit = {static_cast<rlim_t>(options.fileSizeLimit),
                             static_cast<rlim_t>(options.fileSizeLimit)};
      setrlimit(RLIMIT_FSIZE, &limit);
    }
    if (!options.workingFolder.empty() && chdir(options.workingFolder.c_str()) != 0) _exit(126);
    execv(launched.c_str(), argv.data());
    _exit(127);
  }
  close(pipeEnds[1]);
  std::string output;
  char buffer[4096];
  for (;;) {
    ssize_t got = read(pipeEnds[0], buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    output.append(buffer, static_cast<size_t>(got));
  }
  close(pipeEnds[0]);
  SpawnResult result = Wait(child);
  result.output = output;
  result.peakKiB = 0;
  if (options.measurePeak) {
    if (result.exitCode > 128) {  // the probe reports a signal as 128 + its number
      result.signal = result.exitCode - 128;
      result.exitCode = -1;
    }
    FILE* in = fopen(report.c_str(), "r");
    if (in == nullptr || fscanf(in, "%ld", &result.peakKiB) != 1) {
      throw std::runtime_error("no peak memory report");
    }
    fclose(in);
    unlink(report.c_str());
  }
  return result;
}

pid_t Start(const std::string& program, const std::vector<std::string>& args) {
  std::vector<char*> argv = Argv(program, args);
  pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    int null = open("/dev/null", O_WRONLY);
    if (null >= 0) dup2(null, 1);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  return child;
}
