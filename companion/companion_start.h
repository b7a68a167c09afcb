// What every companion does before its own work: answer a wrong command line, --help and
// --version; find the quorin that answers and its control file; refuse a control file whose
// settings have errors; log what reading its own settings noted. Each main then does its job.
// It runs the check (check/), which sits above the companions' library: companion_start.cpp is
// compiled into each companion's program.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "check/check_state.h"
#include "companion/command_options.h"
#include "companion/control_file_watch.h"

struct CompanionProgram {
  const char* name;       // in its log lines
  const char* usageLine;  // told after a wrong command line
  const char* version;    // --version's line
  CheckFor purpose;       // what its control file is checked for
  std::string (*help)();  // the text of --help
};

// The program's arguments, after its own path.
std::vector<std::string> CommandArguments(int argc, char** argv);

// What the run does after reading its command line.
inline constexpr int kGoOn = -1;
// kGoOn for a command line to run by; else the exit code, once told: 2 for a wrong one (its
// error logged, then the usage line), 0 for --help or --version (1 when it could not be
// written).
int AnswerCommandLine(const CompanionProgram& program, const CompanionCommandLine& cl);

struct CheckedQuorin {
  std::string quorin;       // its real path; empty (why logged) when the run must not go on
  std::string controlFile;  // the control file it reads, with no error in its settings
};
// The quorin given (or the one beside the program) and its control file, checked; watch, when
// given, takes its first look at the file before the check, so that every answer comes from
// the file as it is checked now.
CheckedQuorin FindCheckedQuorin(const CompanionProgram& program, const std::string& given,
                                std::optional<ControlFileWatch>* watch = nullptr);

// Logs each note of reading the program's settings, then the error; true when there is none.
bool TellSettingsReading(const CompanionProgram& program, const std::vector<std::string>& notes,
                         const std::string& error);
template <typename Reading>
bool TellSettingsReading(const CompanionProgram& program, const Reading& reading) {
  return TellSettingsReading(program, reading.notes, reading.error);
}
