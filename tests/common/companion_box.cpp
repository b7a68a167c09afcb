// The companions' end-to-end box: the sandbox, its control file and the runs.
#include "tests/common/companion_box.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "tests/common/child_run.h"

namespace fs = std::filesystem;

namespace {

// Sets up a sandbox folder with the companion's program, writes the control file there, runs the
// companion as a child and gets reference answers from the real program. Each step works on paths
// inside the same box, so the control file must be written before a run that reads it.
constexpr int kRunLimitSeconds = 60;

}  // namespace

CompanionBox::CompanionBox(const char* binary, const std::string& name) : name_(name) {
  // Throws if the copy fails, so a box without its companion is never built.
  fs::copy_file(binary, Path(name));
  fs::create_directories(Path("docs"));
  fs::create_directories(Path("tmp"));
}

void CompanionBox::WriteControlFile(const std::vector<std::string>& settings,
                                    const std::vector<std::string>& catalogue) const {
  std::string text;
  for (const std::string& line : settings) text += line + "\r\n";
  text += "MAILPATH " + folder() + "/mail/\r\n";
  text += "BASEPATH " + folder() + "/docs/\r\n";
  for (const std::string& line : catalogue) text += line + "\r\n";
  Write("quorin.Ctl", text);
}

CompanionResult CompanionBox::RunCompanion(const std::vector<std::string>& args,
                                           const CompanionRunOptions& options) const {
  ChildCommand command;
  command.program = Path(name_);
  command.args = args;
  command.workingFolder = folder();
  std::string tmpdir = options.temporaryFolder.empty() ? Path("tmp") : options.temporaryFolder;
  // The caller's own entries follow this one in the list.
  command.environment = {"TMPDIR=" + tmpdir};
  command.environment.insert(command.environment.end(), options.environment.begin(),
                             options.environment.end());
  command.inputFile = "/dev/null";  // as binkd and cron start them
  command.errors.kind = ChildStream::kCapture;
  // A handle the test opened without close-on-exec is passed on, as binkd passes its socket.
  if (options.inheritedHandle >= 0) fcntl(options.inheritedHandle, F_SETFD, 0);
  ChildResult run = RunChild(command, std::chrono::seconds(kRunLimitSeconds));
  CompanionResult result;
  result.exitCode = run.exitCode;
  result.signal = run.signal;
  result.output = run.output;
  // The result has no field for a timeout, so a hang shows as this first line of the log, with
  // exit code -1.
  result.log = (run.timedOut ? "(hung: killed)\n" : "") + run.errors;
  return result;
}

std::string CompanionBox::QuorinAnswer(std::vector<std::string> args) const {
  // Needs at least the command letter: {"F", "-S", "A"} becomes F, the path of .answer, -S, A.
  args.insert(args.begin() + 1, Path(".answer"));
  std::string answer;
  box_.RunInto(".answer", "", args, &answer);
  unlink(Path(".answer").c_str());
  return answer;
}
