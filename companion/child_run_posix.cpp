// The child runner on POSIX systems: posix_spawn into a process group of the child's own, a
// pipe for standard output, a wait on the child's process handle bounded by the time limit,
// and the whole group ended before the child is reaped.
#include "companion/child_run.h"

#include <cerrno>
#include <algorithm>
#include <cstdint>

#include "companion/companion_calls.h"

extern char** environ;

namespace {

// Between looks at the child where the system gives no process handle to wait on.
constexpr int kPollMs = 5;
// Reads of the pipe once the group is ended, at most (what is not there then is not waited for).
constexpr int kMostDrainReads = 1024;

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
    if (handle != output) seam::CloseOnExec(handle);
  }
#endif
}

// The child leads a process group of its own, so that whatever it starts (a wrapper's
// quorin, a grandchild left running) is ended with it and none writes after the run.
int Start(const std::string& program, const std::vector<std::string>& args, int output,
          pid_t* child) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  PrepareHandles(&actions, output);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attributes, 0);
  int error = seam::Spawn(child, program.c_str(), &actions, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  return error;
}

void Keep(const char* bytes, ssize_t count, ChildRun& run) {
  size_t room = kMaxChildOutput - std::min(kMaxChildOutput, run.output.size());
  run.output.append(bytes, std::min(room, static_cast<size_t>(count)));
}

// One read of the output; false when its writers closed it (or it cannot be read).
bool ReadSome(int output, ChildRun& run) {
  char buffer[1024];
  ssize_t n = seam::Read(output, buffer, sizeof buffer);
  if (n < 0 && errno == EINTR) return true;
  if (n <= 0) return false;
  Keep(buffer, n, run);
  return true;
}

// What the output holds once nothing writes to it any more.
void Drain(int output, ChildRun& run) {
  for (int reads = 0; reads < kMostDrainReads; ++reads) {
    struct pollfd ready = {output, POLLIN, 0};
    if (seam::Poll(&ready, 1, 0) <= 0 || !ReadSome(output, run)) return;
  }
}

// Whether the child has ended; it stays to be reaped, so its process id (the group's) cannot
// be given to another process meanwhile. -1 (errno set) when it cannot be told.
int HasEnded(pid_t child) {
  for (;;) {
    siginfo_t info = {};
    if (seam::Waitid(child, &info, WEXITED | WNOHANG | WNOWAIT) == 0) return info.si_pid == child;
    if (errno != EINTR) return -1;
  }
}

// Takes the child's output until the child ends or the deadline passes; a child that closed
// its output but goes on is still held to the deadline.
void Watch(pid_t child, int output, int64_t deadline, ChildRun& run) {
  int handle = seam::PidOpen(child);
  bool open = true;
  for (;;) {
    int ended = HasEnded(child);
    if (ended < 0) run.error = errno;
    if (ended != 0) break;
    int64_t left = deadline - seam::MonotonicMs();
    if (left <= 0) {
      run.timedOut = true;
      break;
    }
    struct pollfd waits[2];
    nfds_t count = 0;
    if (open) waits[count++] = {output, POLLIN, 0};
    if (handle >= 0) waits[count++] = {handle, POLLIN, 0};
    int wait = static_cast<int>(handle >= 0 ? left : std::min<int64_t>(left, kPollMs));
    if (seam::Poll(waits, count, wait) > 0 && open && waits[0].revents != 0) {
      open = ReadSome(output, run);
    }
  }
  if (handle >= 0) seam::Close(handle);
}

// Ends every process left in the child's group, then reaps the child.
int EndGroupAndReap(pid_t child) {
  seam::Kill(-child, SIGKILL);
  seam::Kill(child, SIGKILL);  // one that left its group is still not left to run on
  int status = 0;
  while (seam::Waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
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
  Watch(child, out[0], deadline, run);
  int status = EndGroupAndReap(child);
  Drain(out[0], run);  // what it wrote just before its end
  seam::Close(out[0]);
  if (run.error != 0 || run.timedOut) return run;
  if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
  return run;
}
