// The child runner on POSIX systems: posix_spawn, a pipe for standard output, and a wait on
// the child's process handle bounded by the time limit.
#include "companion/child_run.h"

#include <cerrno>
#include <algorithm>
#include <cstdint>

#include "companion/companion_calls.h"

extern char** environ;

namespace {

// The actions that give the child its standard handles and nothing else: a descriptor the
// companion inherited without close-on-exec (binkd's session socket) must not reach quorin.
void PrepareHandles(posix_spawn_file_actions_t* actions, int output) {
  posix_spawn_file_actions_init(actions);
  posix_spawn_file_actions_addopen(actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(actions, output, STDOUT_FILENO);
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
  posix_spawn_file_actions_addclosefrom_np(actions, STDERR_FILENO + 1);
#else
  long most = sysconf(_SC_OPEN_MAX);
  for (int handle = STDERR_FILENO + 1; handle < most; ++handle) {
    if (handle != output) fcntl(handle, F_SETFD, FD_CLOEXEC);
  }
#endif
}

int Start(const std::string& program, const std::vector<std::string>& args, int output,
          pid_t* child) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  PrepareHandles(&actions, output);
  int error = seam::Spawn(child, program.c_str(), &actions, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return error;
}

void Stop(pid_t child, ChildRun& run) {
  run.timedOut = true;
  seam::Kill(child, SIGKILL);
}

// Takes the child's output until it closes it or the deadline passes.
void ReadOutput(pid_t child, int output, int64_t deadline, ChildRun& run) {
  char buffer[1024];
  for (;;) {
    int64_t left = deadline - seam::MonotonicMs();
    if (left <= 0) return Stop(child, run);
    struct pollfd wait = {output, POLLIN, 0};
    int ready = seam::Poll(&wait, 1, static_cast<int>(left));
    if (ready <= 0) continue;  // interrupted, or the time is up: the loop tells which
    ssize_t n = seam::Read(output, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // the child closed its standard output: it is ending
    size_t room = kMaxChildOutput - std::min(kMaxChildOutput, run.output.size());
    run.output.append(buffer, std::min(room, static_cast<size_t>(n)));
  }
}

// Waits for the child's end; one that closed its output but goes on is still held to the
// deadline, waited on by its process handle where the system has one.
int WaitForEnd(pid_t child, int64_t deadline, ChildRun& run) {
  int status = 0;
  int handle = seam::PidOpen(child);
  for (;;) {
    pid_t done = seam::Waitpid(child, &status, run.timedOut ? 0 : WNOHANG);
    if (done == child) break;
    if (done < 0 && errno == EINTR) continue;
    if (done < 0) {
      // A child that can no longer be watched is not left to run on.
      run.error = errno;
      seam::Kill(child, SIGKILL);
      seam::Waitpid(child, &status, 0);
      break;
    }
    int64_t left = deadline - seam::MonotonicMs();
    if (left <= 0) {
      Stop(child, run);
    } else if (handle >= 0) {
      struct pollfd wait = {handle, POLLIN, 0};
      seam::Poll(&wait, 1, static_cast<int>(left));
    } else {
      struct timespec pause = {0, 1000000};
      nanosleep(&pause, nullptr);
    }
  }
  if (handle >= 0) seam::Close(handle);
  return status;
}

}  // namespace

std::string SignalText(int signal) { return "signal " + std::to_string(signal); }

ChildRun RunChild(const std::string& program, const std::vector<std::string>& args, int seconds) {
  ChildRun run;
  int out[2];
  if (seam::Pipe(out, O_CLOEXEC) != 0) {
    run.error = errno;
    return run;
  }
  // The limit counts from the start.
  int64_t deadline = seam::MonotonicMs() + static_cast<int64_t>(seconds) * 1000;
  pid_t child = -1;
  int error = Start(program, args, out[1], &child);
  seam::Close(out[1]);
  if (error != 0) {
    seam::Close(out[0]);
    run.error = error;
    return run;
  }
  run.started = true;
  ReadOutput(child, out[0], deadline, run);
  seam::Close(out[0]);
  int status = WaitForEnd(child, deadline, run);
  if (run.error != 0 || run.timedOut) return run;
  if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
  return run;
}
