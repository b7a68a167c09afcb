// The summary line of quorin-check's report: the counts, and what quorin F answers with.
#include "check/report.h"

#include "control/settings.h"

namespace {

// Puts the counts of a finished check into one line. Count takes the singular for exactly 1, so
// zero reads "0 errors", and SummaryLine joins the parts and ends with what quorin F would do.
std::string Count(int64_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

std::string SummaryLine(const std::string& file, const CheckSummary& summary) {
  const CheckCounts& c = summary.counts;
  // A settings error takes the place of the line count, because quorin stops before it answers.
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
