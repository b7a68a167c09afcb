// The printed form of a finding, shared by quorin-check and the robot's refusal.
#include "check/finding.h"

const char* SeverityName(Severity severity) {
  switch (severity) {
    case Severity::kError: return "error";
    case Severity::kWarning: return "warning";
    case Severity::kNote: return "note";
  }
  return "note";
}

std::string FindingLine(const std::string& file, const Finding& finding) {
  return file + ":" + std::to_string(finding.line) + ": " + SeverityName(finding.severity) + ": " +
         finding.text;
}
