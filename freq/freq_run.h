// One run of quorin-freq over one request list: read the names, answer each with quorin into
// a file of its own in a private folder, list the files in binkd's response list.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "companion/control_file_watch.h"
#include "freq/freq_settings.h"
#include "freq/request_plan.h"
#include "freq/srif.h"

inline constexpr const char* kFreqProgram = "quorin-freq";

// The caller waits for the whole request list, so all the quorin runs together get no more
// than this many times the time of one.
inline constexpr int kRunQuorinTimes = 4;
// A private folder left this long is no session's any more.
inline constexpr int64_t kOldFolderSeconds = 24 * 60 * 60;

struct FreqAnswer {
  std::string name;    // as requested
  std::string sentAs;  // the file's name, DOS-safe and unique in the session
  std::string path;    // in the private folder
  uint64_t size = 0;
};

class FreqRun {
 public:
  // control: quorin's control file, looked at before the run checked it; quorinSeconds: the
  // time one quorin may take.
  FreqRun(const Srif& srif, const FreqSettings& settings, const std::string& quorin,
          ControlFileWatch& control, int quorinSeconds);

  // Removes the private folders of earlier runs that no session uses any more: binkd deletes
  // the files it sent, not their folder.
  void RemoveOldFolders();
  // Reads the caller's request list into the names to answer; false when it cannot be read.
  bool ReadNames(RequestPlan* plan);
  // Answers each name of the plan; the failures are logged and counted.
  void AnswerEach(const RequestPlan& plan);
  // Appends the answers to the response list; without it they are removed again.
  void WriteResponseList();
  void LogSummary(const RequestPlan& plan);

  bool failed() const { return failures_ > 0; }

 private:
  void Log(const std::string& line) const;
  bool MakeFolder();
  bool AnswerOne(const PlannedAnswer& planned, int64_t deadline, FreqAnswer* answer);
  void RemoveAnswers();

  Srif srif_;
  FreqSettings settings_;
  std::string quorin_;
  ControlFileWatch& control_;
  int quorinSeconds_;
  int runSeconds_;
  std::string caller_;
  std::string folder_;
  std::vector<FreqAnswer> answers_;
  size_t failures_ = 0;
  bool listed_ = false;
};
