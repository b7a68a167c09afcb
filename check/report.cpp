// FindingLine and SummaryLine.
#include "check/report.h"

#include "control/settings.h"

namespace {

std::string Count(int64_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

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

std::string SummaryLine(const std::string& file, const CheckSummary& summary) {
  const CheckCounts& c = summary.counts;
  std::string answer =
      summary.settingsError == SettingsError::kNone
          ? "quorin F answers with " + Count(c.answerLines, "line", "lines")
          : std::string("quorin stops with \"") + SettingsErrorMessage(summary.settingsError) +
                "\"";
  return file + ": " + Count(c.errors, "error", "errors") + ", " +
         Count(c.warnings, "warning", "warnings") + ", " + Count(c.notes, "note", "notes") +
         "; " + Count(c.lists, "list", "lists") + ", " + Count(c.topics, "topic", "topics") +
         ", " + Count(c.documents, "document checked", "documents checked") + "; " + answer;
}
