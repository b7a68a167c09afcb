// The steps of a run: the names, the answers, the response list, the summary.
#include "freq/freq_run.h"

#include "companion/child_run.h"
#include "companion/full_path.h"
#include "companion/log_line.h"
#include "freq/freq_host.h"
#include "freq/magic_name.h"
#include "freq/response_list.h"
#include "freq/sent_name.h"

namespace {

// Caller names and session-file text are the caller's: shown cut and printable.
constexpr size_t kShownCallerLength = 64;

std::string Plural(size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// What became of a run that did not answer; seconds: the time it was given.
std::string QuorinFailure(const ChildRun& run, int seconds) {
  // The order matters: exitCode is quoted only once a failed start or wait, a timeout and a signal
  // are ruled out.
  if (run.error != 0) {
    return (run.started ? "could not be waited for: " : "could not be started: ") +
           ErrorText(run.error);
  }
  if (run.timedOut) return "did not end within " + Plural(seconds, "second", "seconds");
  if (run.signal != 0) return "ended by " + SignalText(run.signal);
  // With exit code 2 and the output "no such list\r\n" the result is "exited with 2: no such
  // list"; output of nothing but line ends leaves out the colon too.
  std::string_view line = run.output;
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
  std::string said = Printable(line, kMaxNameLength);
  return "exited with " + std::to_string(run.exitCode) + (said.empty() ? "" : ": " + said);
}

}  // namespace

// runSeconds_ and caller_ are computed from the parameters, not from other members, so the order
// in which the class declares its members cannot matter.
FreqRun::FreqRun(const Srif& srif, const FreqSettings& settings, const std::string& quorin,
                 ControlFileWatch& control, int quorinSeconds)
    : srif_(srif), settings_(settings), quorin_(quorin), control_(control),
      quorinSeconds_(quorinSeconds), runSeconds_(kRunQuorinTimes * quorinSeconds),
      caller_(Printable(CallerName(srif), kShownCallerLength)) {}

void FreqRun::Log(const std::string& line) const {
  WriteLogLine(kFreqProgram, caller_ + ": " + line);
}

// False only when the list cannot be read, which counts as one failure and leaves *plan as it was.
// A list cut at the limit is still planned, with PlanRequests told that it is incomplete.
bool FreqRun::ReadNames(RequestPlan* plan) {
  FreqFileRead list = FreqReadFile(srif_.requestList, kMaxRequestListBytes);
  if (list.error != 0) {
    Log("cannot read the request list " + srif_.requestList + ": " + ErrorText(list.error));
    ++failures_;
    return false;
  }
  if (!list.complete) {
    Log("the request list is longer than " + std::to_string(kMaxRequestListBytes) +
        " bytes: the rest is not read");
  }
  *plan = PlanRequests(list.bytes, list.complete, settings_.stem, settings_.limit);
  for (const std::string& name : plan->notOurs) Log(name + ": not a name of quorin's, left alone");
  for (const std::string& name : plan->overLimit) {
    Log(name + ": not answered, over the limit of " + std::to_string(settings_.limit) +
        " names (FREQLIMIT)");
  }
  return true;
}

// Without a base folder this returns silently; MakeFolder gives the reason when an answer needs
// one.
void FreqRun::RemoveOldFolders() {
  std::string base = FreqTemporaryBase();
  if (base.empty()) return;
  int removed = FreqRemoveOldFolders(base, kOldFolderSeconds);
  if (removed > 0) Log("removed " + Plural(removed, "old folder", "old folders") + " in " + base);
}

bool FreqRun::MakeFolder() {
  if (!folder_.empty()) return true;
  std::string why;
  std::string base = FreqTemporaryBase(&why);
  if (base.empty()) {
    Log("no answer can be made, so nothing can be listed: " + why);
    return false;
  }
  int error = FreqMakePrivateFolder(base, &folder_);
  if (error != 0) {
    Log("cannot make a private folder in " + base + ": " + ErrorText(error));
    // An empty folder_ means "none made": MakeFolder would try again, and WriteResponseList has
    // nothing to remove.
    folder_.clear();
    return false;
  }
  return true;
}

// The checks that can refuse a name come before its file is created, so they leave nothing behind;
// once the file exists, every failure runs on to the removal at the end.
bool FreqRun::AnswerOne(const PlannedAnswer& planned, int64_t deadline, FreqAnswer* answer) {
  std::string shown = Printable(planned.name, kMaxNameLength);
  int64_t left = deadline - FreqClockSeconds();
  if (left <= 0) {
    Log(shown + ": not answered, the run's " + std::to_string(runSeconds_) + " seconds are up");
    return false;
  }
  if (control_.changed()) {
    Log(shown + ": not answered: " + control_.ChangedReason());
    return false;
  }
  answer->path = folder_ + kFolderEnd + answer->sentAs;
  int error = FreqCreateAnswerFile(answer->path);
  if (error != 0) {
    Log(shown + ": cannot create " + answer->path + ": " + ErrorText(error));
    return false;
  }
  // The last runs get only what is left of the deadline: with 12 seconds left and 30 allowed,
  // quorin is given 12.
  int seconds = left < quorinSeconds_ ? static_cast<int>(left) : quorinSeconds_;
  control_.BeforeQuorin();
  ChildRun run = RunChild(quorin_, QuorinWords(planned.magic, answer->path), seconds);
  // Asked after every run to pair with BeforeQuorin, but its text counts only when quorin ended
  // with 0; otherwise quorin's own failure is logged.
  std::string unsure = control_.AfterQuorin();
  if (EndedWithZero(run) && !unsure.empty()) {
    // Not listed: an answer from a file being rewritten may be a cut catalogue.
    Log(shown + ": not answered: " + unsure);
  } else if (EndedWithZero(run)) {
    // Exit code 0 is not enough: the path must still be a regular file whose size can be read. A
    // size of 0 passes as an answer.
    error = FreqRegularFileSize(answer->path, &answer->size);
    if (error == 0) return true;
    Log(shown + ": the answer " + answer->path + " cannot be looked at: " + ErrorText(error));
  } else {
    Log(shown + ": not answered, " + AnswerDescription(planned.magic) + " " +
        QuorinFailure(run, seconds));
  }
  FreqRemoveFile(answer->path);
  return false;
}

// Each planned name ends either in answers_ or as one more in failures_, and a failed name does
// not stop the next. Without a folder all of them fail at once.
void FreqRun::AnswerEach(const RequestPlan& plan) {
  if (plan.answers.empty()) return;
  if (!MakeFolder()) {
    failures_ += plan.answers.size();
    return;
  }
  SessionNames names;
  // One deadline for the whole list: when it has passed, each name still waiting is logged and
  // counted as failed without a run.
  int64_t deadline = FreqClockSeconds() + runSeconds_;
  for (const PlannedAnswer& planned : plan.answers) {
    FreqAnswer answer;
    answer.name = planned.name;
    answer.sentAs = names.Claim(SentName(planned.magic, settings_.stem));
    if (!AnswerOne(planned, deadline, &answer)) {
      ++failures_;
      continue;
    }
    Log(Printable(planned.name, kMaxNameLength) + ": " + AnswerDescription(planned.magic) +
        ", sent as " + answer.sentAs + ", " + Plural(answer.size, "byte", "bytes"));
    answers_.push_back(answer);
  }
}

void FreqRun::RemoveAnswers() {
  for (const FreqAnswer& a : answers_) FreqRemoveFile(a.path);
  answers_.clear();
}

// All or nothing: either every answer is listed and the folder stays for binkd to read from, or
// the files and the folder are removed. A folder that was made but holds no answer goes too.
void FreqRun::WriteResponseList() {
  if (answers_.empty()) {
    if (!folder_.empty()) FreqRemoveFolder(folder_);
    return;
  }
  std::vector<std::string> paths;
  for (const FreqAnswer& a : answers_) paths.push_back(a.path);
  std::string lines = ResponseLines(paths);
  if (lines.empty()) {
    Log("the private folder " + folder_ + " has a path binkd would not read back");
  } else if (int error = FreqAppendToFile(srif_.responseList, lines); error != 0) {
    Log("cannot add to the response list " + srif_.responseList + ": " + ErrorText(error));
  } else {
    listed_ = true;
    return;
  }
  // Counted before RemoveAnswers, which empties answers_; the other way round this would add 0.
  failures_ += answers_.size();
  RemoveAnswers();
  FreqRemoveFolder(folder_);
}

// Belongs after WriteResponseList, which sets listed_ and may still turn answers into failures.
// With 5 names planned, 1 failed and 2 over the limit, it says 7 names, 4 answered, 1 failed; if
// the list could not be written, 0 answered and 5 failed.
void FreqRun::LogSummary(const RequestPlan& plan) {
  std::string line = Plural(plan.answers.size() + plan.overLimitCount, "name", "names") +
                     " of quorin's, " + std::to_string(listed_ ? answers_.size() : 0) +
                     " answered, " + std::to_string(failures_) + " failed, " +
                     std::to_string(plan.overLimitCount) + " over the limit; " +
                     Plural(plan.notOursCount, "name", "names") + " not quorin's";
  if (plan.repeated > 0) line += "; " + Plural(plan.repeated, "name", "names") + " asked again";
  Log(line);
}
