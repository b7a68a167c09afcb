// The end-to-end test harness: sandbox folders, copies of the program, and runs of it.
#include "tests/e2e/harness.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

// A run that has not ended by then is reported as hung (exit code -1) and killed.
constexpr std::chrono::seconds kRunLimit{120};
// Bounds Background::Wait only; Sandbox::Run waits under kRunLimit instead.
constexpr std::chrono::seconds kBackgroundLimit{30};

// A control file is written as an operator's edit of a minute ago: the companions send no
// answer given from one written in the last seconds, which may still be being written.
void AgeIfControlFile(const std::string& path) {
  std::string name = fs::path(path).filename().string();
  // A shorter name cannot hold ".ctl", and size() - 4 would wrap around to a huge unsigned offset,
  // making substr throw.
  if (name.size() < 4) return;
  std::string end = name.substr(name.size() - 4);
  // Lowering the case lets "quorin.Ctl" and "QUORIN.CTL" both match. The cast matters because
  // tolower is undefined for negative char values.
  for (char& c : end) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (end != ".ctl") return;
  // The two entries are the access and the modification time, in that order.
  struct timespec times[2] = {{time(nullptr) - 60, 0}, {time(nullptr) - 60, 0}};
  utimensat(AT_FDCWD, path.c_str(), times, 0);
}

}  // namespace

std::string CrLf(const std::vector<std::string>& lines) {
  std::string text;
  // The last line gets its CR LF too, and an empty list gives an empty string, not a lone line
  // end.
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

Sandbox::Sandbox(const std::string& programName) : programName_(programName) {
  // mkdtemp replaces the six X in place, so this must be a writable array and not a pointer to a
  // literal.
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
  // The error_code overload reports a failed removal instead of throwing, since an exception
  // leaving a destructor would end the whole test program.
  fs::remove_all(folder_, ignored);
}

std::string Sandbox::Path(const std::string& relative) const { return folder_ + "/" + relative; }

void Sandbox::Write(const std::string& relative, const std::string& bytes) const {
  // An existing file is replaced, and its parent folder must already exist. Binary mode keeps CR
  // and LF as given.
  std::ofstream out(Path(relative), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + relative);
  // Closing comes before the ageing: bytes still buffered would otherwise reach the file
  // afterwards and set its time back to now.
  out.close();
  AgeIfControlFile(Path(relative));
}

// A file that cannot be opened reads as an empty string; use Exists to tell a missing file from an
// empty one.
std::string Sandbox::Read(const std::string& relative) const {
  std::ifstream in(Path(relative), std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool Sandbox::Exists(const std::string& relative) const {
  struct stat info;
  // lstat does not follow links, so a link whose target is missing still counts as existing.
  return lstat(Path(relative).c_str(), &info) == 0;
}

void Sandbox::MakeFolder(const std::string& relative) const { fs::create_directories(Path(relative)); }

std::vector<std::string> Sandbox::Names(const std::string& relative) const {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(Path(relative))) {
    names.push_back(entry.path().filename().string());
  }
  // directory_iterator gives entries in no set order; sorting by bytes makes the result
  // comparable, with "Docs" before "docs".
  std::sort(names.begin(), names.end());
  return names;
}

void Sandbox::WriteControl(const std::string& bytes) const {
  std::string base = programName_;
  size_t dot = base.rfind('.');
  // Only the last extension goes: "faq.v2.bin" gives "faq.v2.Ctl". A dot in first place is part of
  // the name, so ".faq" gives ".faq.Ctl".
  if (dot != std::string::npos && dot > 0) base.resize(dot);
  Write(base + ".Ctl", bytes);
}

void Sandbox::WriteCatalogue(const std::vector<std::string>& catalogueLines) const {
  std::vector<std::string> lines = {"MAILPATH " + folder_ + "/mail/",
                                    "BASEPATH " + folder_ + "/docs/"};
  lines.insert(lines.end(), catalogueLines.begin(), catalogueLines.end());
  // Only docs/ is created; the mail/ folder named in the settings is not.
  MakeFolder("docs");
  WriteControl(CrLf(lines));
}

RunResult Sandbox::Run(const std::vector<std::string>& args, const RunOptions& options) const {
  ChildCommand command;
  // A path given in the options is borrowed, so the caller's string must live until this call.
  command.program = options.program ? options.program : program_;
  command.args = args;
  command.workingFolder = options.workingFolder.empty() ? folder_ : options.workingFolder;
  command.output.kind = options.closeStandardOutput ? ChildStream::kClose : ChildStream::kCapture;
  command.fileSizeLimit = options.fileSizeLimit;
  command.openFileLimit = options.openFileLimit;
  ChildResult run = RunChild(command, kRunLimit);
  return RunResult{run.exitCode, run.signal, run.output};
}

RunResult Sandbox::RunInto(const std::string& dest, const std::string& before,
                           const std::vector<std::string>& args, std::string* after) const {
  Write(dest, before);
  RunResult result = Run(args);
  // This is the whole file, with `before` still at its start if the run only appended. A null
  // `after` skips the read.
  if (after) *after = Read(dest);
  return result;
}

Background::Background(const Sandbox& box, const std::vector<std::string>& args,
                       const BackgroundOptions& options) {
  ChildCommand command;
  command.program = options.program.empty() ? box.program() : options.program;
  command.argv0 = options.argv0;
  command.args = args;
  command.environment = options.environment;
  command.workingFolder = options.workingFolder.empty() ? box.folder() : options.workingFolder;
  // Any negative handle leaves the output setting at its default. A caller passing a pipe's write
  // end must close its own copy, or the reader never sees the end.
  if (options.standardOutput >= 0) command.output = {ChildStream::kHandle, options.standardOutput, {}};
  // The program starts with the signal handling the system gives, not what the test inherited.
  command.defaultSignals = true;
  command.ignoreInterrupt = options.ignoreInterrupt;
  child_ = std::make_unique<Child>(command);
}

Background::~Background() = default;

bool Background::Finished() { return child_->Finished(); }

void Background::Send(int signalNumber) const { child_->Send(signalNumber); }

// May be called after Finished() has returned true, to collect the exit code and output.
RunResult Background::Wait() {
  ChildResult run = child_->Wait(kBackgroundLimit);
  return RunResult{run.exitCode, run.signal, run.output};
}
