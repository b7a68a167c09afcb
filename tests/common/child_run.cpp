// Starting, watching and ending the children of the test harnesses (see child_run.h).
#include "tests/common/child_run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <thread>

// The environment block of the test process itself, which Prepare walks up to its closing null
// pointer.
extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
// Reap sleeps this long between looks, so a child's end may be noticed a little more than 2 ms
// late.
constexpr auto kPollPause = std::chrono::milliseconds(2);

// What the child needs, made before fork so that the child only calls the system.
struct Prepared {
  std::vector<std::string> words;
  std::vector<std::string> environment;
  // These pointers lead into the strings of words and environment, so neither vector may change,
  // nor the struct be copied, while they are in use.
  std::vector<char*> argv;
  std::vector<char*> envp;
};

bool Overridden(const char* entry, const std::vector<std::string>& added) {
  for (const std::string& setting : added) {
    // Comparing up to and including "=" keeps longer names apart: "A=1" has name 1, so two
    // characters are compared, and "A=2" is overridden while "AB=2" is not. A setting without "="
    // overrides nothing.
    size_t name = setting.find('=');
    if (name != std::string::npos && strncmp(entry, setting.c_str(), name + 1) == 0) return true;
  }
  return false;
}

void Prepare(const ChildCommand& command, Prepared& p) {
  p.words.push_back(command.argv0.empty() ? command.program : command.argv0);
  p.words.insert(p.words.end(), command.args.begin(), command.args.end());
  p.environment = command.environment;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    if (!Overridden(*entry, command.environment)) p.environment.push_back(*entry);
  }
  // Pointers are taken only now that both vectors are complete, because a later push_back could
  // move the strings and leave the pointers dangling.
  for (std::string& w : p.words) p.argv.push_back(w.data());
  p.argv.push_back(nullptr);
  for (std::string& e : p.environment) p.envp.push_back(e.data());
  p.envp.push_back(nullptr);
}

void SetLimit(int resource, long value) {
  // Soft and hard limit are set alike, so an unprivileged child cannot raise its limit again.
  struct rlimit limit = {static_cast<rlim_t>(value), static_cast<rlim_t>(value)};
  setrlimit(resource, &limit);
}

// In the child: points handle `target` where the stream says; false when that cannot be.
bool Direct(const ChildStream& stream, int target, int pipeEnd) {
  int handle = -1;
  switch (stream.kind) {
    case ChildStream::kKeep: return true;
    case ChildStream::kClose: close(target); return true;
    case ChildStream::kCapture: return dup2(pipeEnd, target) >= 0;
    case ChildStream::kHandle: return dup2(stream.handle, target) >= 0;
    case ChildStream::kDiscard: handle = open("/dev/null", O_WRONLY); break;
    case ChildStream::kFile:
      handle = open(stream.file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      break;
  }
  // kDiscard and kFile meet here: a failed open leaves handle negative, and the caller then gives
  // up before exec.
  return handle >= 0 && dup2(handle, target) >= 0;
}

// In the child, after fork: never returns.
[[noreturn]] void BecomeChild(const ChildCommand& command, const Prepared& p, int outEnd, int errEnd) {
  // A step that fails here ends in exit code 126 and a failed exec in 127; the parent gets these
  // as ordinary exit codes, not as an exception from Launch. _exit is used so that the copy does
  // not flush the test's buffers or run its exit handlers.
  if (!command.inputFile.empty()) {
    int input = open(command.inputFile.c_str(), O_RDONLY);
    if (input < 0 || dup2(input, 0) < 0) _exit(126);
  }
  if (!Direct(command.output, 1, outEnd) || !Direct(command.errors, 2, errEnd)) _exit(126);
  if (command.fileSizeLimit >= 0) SetLimit(RLIMIT_FSIZE, command.fileSizeLimit);
  // This must follow the redirects, which copy from pipe ends and handles that the closing takes
  // away; the copies on 0 to 2 stay.
  if (command.openFileLimit >= 0) {
    // Handles the test process left open would count against the limit.
    close_range(3, ~0u, 0);
    SetLimit(RLIMIT_NOFILE, command.openFileLimit);
  }
  if (command.defaultSignals || command.ignoreInterrupt) {
    // An ignored signal stays ignored across exec, so a SIGPIPE the test ignores would reach the
    // program ignored as well without this reset.
    signal(SIGINT, command.ignoreInterrupt ? SIG_IGN : SIG_DFL);
    signal(SIGPIPE, SIG_DFL);
  }
  // The change of folder comes after the files are opened: relative input and output files are
  // found from the test's folder, but a relative program from the new one.
  if (!command.workingFolder.empty() && chdir(command.workingFolder.c_str()) != 0) _exit(126);
  execve(command.program.c_str(), p.argv.data(), p.envp.data());
  _exit(127);
}

// A pipe whose ends close on exec; the child's copy on 1 or 2 does not.
void OpenPipe(bool wanted, int (&ends)[2]) {
  // An unwanted pipe leaves both ends at -1, which the closing code and poll pass over.
  if (wanted && pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
}

pid_t Launch(const ChildCommand& command, int* out, int* err) {
  Prepared p;
  Prepare(command, p);
  int outEnds[2] = {-1, -1}, errEnds[2] = {-1, -1};
  OpenPipe(command.output.kind == ChildStream::kCapture, outEnds);
  OpenPipe(command.errors.kind == ChildStream::kCapture, errEnds);
  pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) BecomeChild(command, p, outEnds[1], errEnds[1]);
  // The parent must give up its write ends, or the pipes would not report their end when the child
  // is gone and reading would last until the deadline.
  for (int end : {outEnds[1], errEnds[1]}) {
    if (end >= 0) close(end);
  }
  *out = outEnds[0];
  *err = errEnds[0];
  return child;
}

void Describe(int status, ChildResult& result) {
  // The field that does not apply keeps its default: exit 3 gives exitCode 3 and signal 0, death
  // by SIGTERM gives that signal and exitCode -1.
  if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
}

// Reads both pipes until they close or the deadline passes.
void ReadUntilClosed(int out, int err, Clock::time_point deadline, ChildResult& result) {
  // Both pipes are watched together, so a child that fills one while the other is silent is not
  // held up. Each handle is closed here, on the deadline too, so the caller must forget them.
  struct pollfd fds[2] = {{out, POLLIN, 0}, {err, POLLIN, 0}};
  std::string* into[2] = {&result.output, &result.errors};
  for (;;) {
    if (fds[0].fd < 0 && fds[1].fd < 0) return;
    // The cast drops fractions, so less than 1 ms left counts as over; poll thus gets at least 1
    // and not a negative value, which would wait without limit.
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) {
      for (const struct pollfd& p : fds) {
        if (p.fd >= 0) close(p.fd);
      }
      return;
    }
    int ready = poll(fds, 2, static_cast<int>(left.count()));
    if (ready <= 0) continue;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
      char buffer[65536];
      ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
      if (got < 0 && errno == EINTR) continue;
      // Zero means every write end is closed. With fd at -1 poll ignores this entry, and the loop
      // returns once both are so.
      if (got <= 0) {
        close(fds[i].fd);
        fds[i].fd = -1;
        continue;
      }
      into[i]->append(buffer, static_cast<size_t>(got));
    }
  }
}

// Waits for the child until the deadline, then kills it; true when it ended by itself.
bool Reap(pid_t child, Clock::time_point deadline, int* status) {
  for (;;) {
    // Looking before the deadline test means that a child already gone counts as ended by itself,
    // even when reading used up all the time.
    pid_t done = waitpid(child, status, WNOHANG);
    if (done == child) return true;
    if (done < 0 && errno != EINTR) throw std::runtime_error("waitpid failed");
    if (Clock::now() >= deadline) break;
    std::this_thread::sleep_for(kPollPause);
  }
  kill(child, SIGKILL);  // only the child this runner started
  // The killed child is still collected, so that it does not remain as a zombie.
  while (waitpid(child, status, 0) < 0 && errno == EINTR) {
  }
  return false;
}

}  // namespace

Child::Child(const ChildCommand& command) { pid_ = Launch(command, &out_, &err_); }

Child::~Child() {
  // Once collected, the id may belong to another process, so kill is reserved for a child not yet
  // waited for.
  if (pid_ > 0 && !done_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  for (int handle : {out_, err_}) {
    if (handle >= 0) close(handle);
  }
}

bool Child::Finished() {
  // The status can be collected once; it is kept in status_ for a later Wait, and done_ prevents a
  // second waitpid.
  if (!done_ && waitpid(pid_, &status_, WNOHANG) == pid_) done_ = true;
  return done_;
}

void Child::Send(int signalNumber) const {
  if (!done_) kill(pid_, signalNumber);
}

ChildResult Child::Wait(std::chrono::milliseconds limit) {
  ChildResult result;
  // One deadline covers both reading and reaping, so the two together keep to the limit.
  auto deadline = Clock::now() + limit;
  ReadUntilClosed(out_, err_, deadline, result);
  out_ = err_ = -1;
  if (!done_) {
    result.timedOut = !Reap(pid_, deadline, &status_);
    done_ = true;
  }
  // After a timeout the status would show the runner's own SIGKILL, so signal stays 0 and exitCode
  // -1.
  if (!result.timedOut) Describe(status_, result);
  return result;
}

ChildResult RunChild(const ChildCommand& command, std::chrono::milliseconds limit) {
  Child child(command);
  return child.Wait(limit);
}

pid_t StartChild(const ChildCommand& command) {
  // The read ends are dropped below, so nobody could empty a pipe made for this child.
  if (command.output.kind == ChildStream::kCapture || command.errors.kind == ChildStream::kCapture) {
    throw std::runtime_error("a child started by its id cannot have its output read");
  }
  int out = -1, err = -1;
  return Launch(command, &out, &err);
}

ChildResult WaitChild(pid_t child, std::chrono::milliseconds limit) {
  ChildResult result;
  int status = 0;
  // The limit runs from this call, not from the child's start. An id already collected makes Reap
  // throw.
  result.timedOut = !Reap(child, Clock::now() + limit, &status);
  if (!result.timedOut) Describe(status, result);
  return result;
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    // For "a\n\nb" the lines are "a", "" and "b". Without a last "\n" start ends up one past the
    // size, which stops the loop; empty text gives no lines.
    start = end + 1;
  }
  return lines;
}
