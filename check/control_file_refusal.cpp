// The companions' refusal of a control file with errors.
#include "check/control_file_refusal.h"

#include <vector>

#include "check/check_control_file.h"
#include "companion/log_line.h"

namespace {

// The errors logged in full; past them they are counted. The rest is quorin-check's to print.
constexpr size_t kLoggedErrors = 50;

// Keeps the first errors and nothing else: warnings and notes change no start.
class FirstErrors final : public FindingSink {
 public:
  void Add(const Finding& finding) override {
    if (finding.severity == Severity::kError && kept.size() < kLoggedErrors) {
      kept.push_back(finding);
    }
  }
  std::vector<Finding> kept;
};

}  // namespace

bool ControlFileIsSound(std::string_view program, const std::string& controlFile,
                        CheckFor purpose) {
  FirstErrors errors;
  CheckSummary summary = CheckControlFile(controlFile, purpose, errors, CheckReach::kSettings);
  if (summary.outcome != CheckOutcome::kChecked) {
    WriteLogLine(program, (summary.outcome == CheckOutcome::kCannotOpen
                               ? "cannot open the control file "
                               : "cannot read the control file ") +
                              controlFile);
    return false;
  }
  for (const Finding& f : errors.kept) WriteLogLine(program, FindingLine(controlFile, f));
  if (summary.counts.errors == 0) return true;
  if (summary.counts.errors > static_cast<int64_t>(errors.kept.size())) {
    WriteLogLine(program, std::to_string(summary.counts.errors - errors.kept.size()) +
                              " more errors in " + controlFile);
  }
  std::string check = purpose == CheckFor::kRobot ? "quorin-check --robot " : "quorin-check ";
  WriteLogLine(program,
               "not started: the control file has errors; " + check + controlFile + " says more");
  return false;
}
