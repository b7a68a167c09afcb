// The end-to-end test harness: sandbox folders, copies of the program, and runs of it.
#include "tests/e2e/harness.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace fs = std::filesystem;

std::string CrLf(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

Sandbox::Sandbox(const std::string& programName) : programName_(programName) {
  char pattern[] = "/tmp/qXXXXXX";
  if (mkdtemp(pattern) == nullptr) throw std::runtime_error("mkdtemp failed");
  folder_ = pattern;
  program_ = folder_ + "/" + programName;
  // A copy, not a link: the program finds its control file from its own real path.
  fs::copy_file(QUORIN_BINARY, program_);
  fs::permissions(program_, fs::perms::owner_all);
}

Sandbox::~Sandbox() {
  std::error_code ignored;
  fs::remove_all(folder_, ignored);
}

std::string Sandbox::Path(const std::string& relative) const { return folder_ + "/" + relative; }

void Sandbox::Write(const std::string& relative, const std::string& bytes) const {
  std::ofstream out(Path(relative), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + relative);
}

std::string Sandbox::Read(const std::string& relative) const {
  std::ifstream in(Path(relative), std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool Sandbox::Exists(const std::string& relative) const {
  struct stat info;
  return lstat(Path(relative).c_str(), &info) == 0;
}

void Sandbox::MakeFolder(const std::string& relative) const { fs::create_directories(Path(relative)); }

void Sandbox::WriteControl(const std::string& bytes) const {
  std::string base = programName_;
  size_t dot = base.rfind('.');
  if (dot != std::string::npos && dot > 0) base.resize(dot);
  Write(base + ".Ctl", bytes);
}

void Sandbox::WriteCatalogue(const std::vector<std::string>& catalogueLines) const {
  std::vector<std::string> lines = {"MAILPATH " + folder_ + "/mail/",
                                    "BASEPATH " + folder_ + "/docs/"};
  lines.insert(lines.end(), catalogueLines.begin(), catalogueLines.end());
  MakeFolder("docs");
  WriteControl(CrLf(lines));
}

RunResult Sandbox::Run(const std::vector<std::string>& args, const RunOptions& options) const {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) throw std::runtime_error("pipe failed");
  std::string program = options.program ? options.program : program_;
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  std::string cwd = options.workingFolder.empty() ? folder_ : options.workingFolder;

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
    if (options.fileSizeLimit >= 0) {
      struct rlimit limit = {static_cast<rlim_t>(options.fileSizeLimit),
                             static_cast<rlim_t>(options.fileSizeLimit)};
      setrlimit(RLIMIT_FSIZE, &limit);
    }
    if (options.openFileLimit >= 0) {
      // Handles the test process left open would count against the limit.
      close_range(3, ~0u, 0);
      struct rlimit limit = {static_cast<rlim_t>(options.openFileLimit),
                             static_cast<rlim_t>(options.openFileLimit)};
      setrlimit(RLIMIT_NOFILE, &limit);
    }
    if (chdir(cwd.c_str()) != 0) _exit(126);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  close(pipeEnds[1]);
  RunResult result;
  char buffer[4096];
  for (;;) {
    ssize_t got = read(pipeEnds[0], buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    result.output.append(buffer, static_cast<size_t>(got));
  }
  close(pipeEnds[0]);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  return result;
}

RunResult Sandbox::RunInto(const std::string& dest, const std::string& before,
                           const std::vector<std::string>& args, std::string* after) const {
  Write(dest, before);
  RunResult result = Run(args);
  if (after) *after = Read(dest);
  return result;
}

Background::Background(const Sandbox& box, const std::vector<std::string>& args,
                       const BackgroundOptions& options) {
  if (pipe(out_) != 0) throw std::runtime_error("pipe failed");
  std::string program = options.program.empty() ? box.program() : options.program;
  std::string argv0 = options.argv0.empty() ? program : options.argv0;
  std::string cwd = options.workingFolder.empty() ? box.folder() : options.workingFolder;
  std::vector<std::string> copies = args;
  std::vector<std::string> environment = options.environment;
  std::vector<char*> argv;
  argv.push_back(argv0.data());
  for (std::string& arg : copies) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    dup2(options.standardOutput >= 0 ? options.standardOutput : out_[1], 1);
    close(out_[0]);
    close(out_[1]);
    // The program starts with the signal handling the system gives, not what the test inherited.
    signal(SIGINT, options.ignoreInterrupt ? SIG_IGN : SIG_DFL);
    signal(SIGPIPE, SIG_DFL);
    for (std::string& entry : environment) putenv(entry.data());
    if (chdir(cwd.c_str()) != 0) _exit(126);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  close(out_[1]);
}

Background::~Background() {
  if (pid_ > 0 && !done_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  close(out_[0]);
}

bool Background::Finished() {
  if (done_) return true;
  if (waitpid(pid_, &status_, WNOHANG) == pid_) done_ = true;
  return done_;
}

void Background::Send(int signalNumber) const {
  if (!done_) kill(pid_, signalNumber);
}

RunResult Background::Wait() {
  RunResult result;
  for (int i = 0; i < 3000 && !Finished(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (!done_) return result;
  char buffer[4096];
  ssize_t got;
  while ((got = read(out_[0], buffer, sizeof buffer)) > 0) {
    result.output.append(buffer, static_cast<size_t>(got));
  }
  if (WIFEXITED(status_)) result.exitCode = WEXITSTATUS(status_);
  if (WIFSIGNALED(status_)) result.signal = WTERMSIG(status_);
  return result;
}
