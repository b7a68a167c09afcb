// The companions' refusal of a control file with errors.
#include "companion/control_file_refusal.h"

#include <vector>

#include "companion/check_control_file.h"
#include "companion/log_line.h"

// Runs CheckControlFile for the given purpose and turns its result into a yes or no for starting,
// logging under the program's name why the answer is no. A file that cannot be opened or read is
// refused before its findings are looked at; after that only errors count, so a file with nothing
// but warnings and notes passes without a log line.
bool ControlFileIsSound(std::string_view program, const std::string& controlFile,
                        CheckFor purpose) {
  std::vector<Finding> findings;
  CheckSummary summary = CheckControlFile(controlFile, purpose, &findings);
  if (summary.outcome != CheckOutcome::kChecked) {
    WriteLogLine(program, (summary.outcome == CheckOutcome::kCannotOpen
                               ? "cannot open the control file "
                               : "cannot read the control file ") +
                              controlFile);
    return false;
  }
  for (const Finding& f : findings) {
    if (f.severity == Severity::kError) WriteLogLine(program, FindingLine(controlFile, f));
  }
  if (summary.counts.errors == 0) return true;
  // The command named here has to make the same check as this one, so the robot's purpose adds
  // --robot.
  std::string check = purpose == CheckFor::kRobot ? "quorin-check --robot " : "quorin-check ";
  WriteLogLine(program,
               "not started: the control file has errors; " + check + controlFile + " says more");
  return false;
}
