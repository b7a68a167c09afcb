// Runs of quorin-check for its tests (see check_run.h).
#include "tests/check/check_run.h"

#include <chrono>
#include <filesystem>

#include "tests/common/child_run.h"

namespace fs = std::filesystem;

// Copies the checker into a sandbox and runs programs through RunChild with a 120-second limit,
// handing back the exit code and both output streams.
std::string PlaceChecker(const Sandbox& box, const std::string& name) {
  std::string path = box.Path(name);
  // Overwriting lets the same name be placed again in one sandbox.
  fs::copy_file(QUORIN_CHECK_BINARY, path, fs::copy_options::overwrite_existing);
  fs::permissions(path, fs::perms::owner_all);
  return path;
}

CheckRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                    const std::string& folder) {
  return RunProgramWith(program, args, folder, {});
}

CheckRun RunProgramWith(const std::string& program, const std::vector<std::string>& args,
                        const std::string& folder, const std::vector<std::string>& environment) {
  ChildCommand command;
  command.program = program;
  command.args = args;
  command.environment = environment;
  command.workingFolder = folder;
  // Asks for standard error as a stream of its own, so that it arrives in errors and not mixed
  // into output.
  command.errors.kind = ChildStream::kCapture;
  ChildResult run = RunChild(command, std::chrono::seconds(120));
  CheckRun result;
  result.exitCode = run.exitCode;
  result.output = run.output;
  result.errors = run.errors;
  return result;
}

std::vector<std::string> Lines(const std::string& text) { return SplitLines(text); }
