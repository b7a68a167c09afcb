// The companions' start: their command line's common answers, quorin, and its control file.
#include "companion/companion_start.h"

#include "check/control_file_refusal.h"
#include "companion/log_line.h"
#include "companion/quorin_path.h"

namespace {

constexpr int kWrongCommandLine = 2;

int Written(int error) { return error == 0 ? 0 : 1; }

}  // namespace

std::vector<std::string> CommandArguments(int argc, char** argv) {
  return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>();
}

int AnswerCommandLine(const CompanionProgram& program, const CompanionCommandLine& cl) {
  if (!cl.error.empty()) {
    WriteLogLine(program.name, cl.error);
    WriteErrorLine(program.usageLine);
    return kWrongCommandLine;
  }
  if (cl.options.help) return Written(WriteOutput(program.help()));
  if (cl.options.version) return Written(WriteOutput(std::string(program.version) + "\n"));
  return kGoOn;
}

CheckedQuorin FindCheckedQuorin(const CompanionProgram& program, const std::string& given,
                                std::optional<ControlFileWatch>* watch) {
  // The settings are those of the quorin that answers.
  QuorinFound found = FindQuorin(given);
  if (found.quorin.empty()) {
    WriteLogLine(program.name, found.error);
    return {};
  }
  CheckedQuorin checked{found.quorin, ControlFileOf(found.quorin)};
  if (watch != nullptr) watch->emplace(program.name, checked.controlFile);
  if (!ControlFileIsSound(program.name, checked.controlFile, program.purpose)) return {};
  return checked;
}

bool TellSettingsReading(const CompanionProgram& program, const std::vector<std::string>& notes,
                         const std::string& error) {
  for (const std::string& note : notes) WriteLogLine(program.name, note);
  if (!error.empty()) WriteLogLine(program.name, error);
  return error.empty();
}
