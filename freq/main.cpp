// quorin-freq: answers the magic names of one file request during a binkd session. Read the
// session file, read the names, answer each, write the response list.
#include <optional>
#include <string>
#include <vector>

#include "companion/companion_start.h"
#include "companion/log_line.h"
#include "companion/manual_name.h"
#include "core/host.h"
#include "freq/command_line.h"
#include "freq/freq_host.h"
#include "freq/freq_run.h"
#include "freq/freq_settings.h"
#include "freq/srif.h"

namespace {

// Control passes a row of gates, each of which can end the process before a FreqRun exists: the
// command line, the session file, a checked quorin, then its settings. An unreadable session ends
// with 2, a missing quorin or refused settings with 1. What the gates gathered goes into one
// FreqRun, which does the answering and whose failure count decides the last exit status.
std::string Help() { return FreqUsage(FreqInstalledPath(), ManualName(kFreqProgram)); }
const CompanionProgram kFreq{kFreqProgram, kFreqUsageLine, kFreqVersion, CheckFor::kQuorin, Help};
constexpr int kUnreadableSession = 2;

void Log(const std::string& line) { WriteLogLine(kFreqProgram, line); }

bool ReadSession(const std::string& path, Srif* srif) {
  FreqFileRead file = FreqReadFile(path, kMaxSrifBytes);
  if (file.error != 0) {
    Log("cannot read the session file " + path + ": " + ErrorText(file.error));
    return false;
  }
  SrifReading reading = ReadSrif(file.bytes);
  // This replaces whatever ReadSrif concluded: the first part of a cut file may read without error
  // and still lack lines that came later.
  if (!file.complete) reading.error = "the session file is larger than any binkd writes";
  if (!reading.error.empty()) {
    Log(path + ": " + reading.error);
    return false;
  }
  *srif = reading.srif;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  HostStartRun(argc, argv);
  FreqCommandLine cl = ParseFreqCommandLine(CommandArguments(argc, argv));
  if (int end = AnswerCommandLine(kFreq, cl.common); end != kGoOn) return end;
  Srif srif;
  if (!ReadSession(cl.srif, &srif)) return kUnreadableSession;

  // The run keeps a reference to this watch, so it is declared first and outlives the run.
  std::optional<ControlFileWatch> watch;
  CheckedQuorin found = FindCheckedQuorin(kFreq, cl.common.options.quorin, &watch);
  if (found.quorin.empty()) return 1;
  FreqSettings settings;
  if (!TellSettingsReading(kFreq, ReadFreqSettings(found.controlFile, settings))) return 1;

  FreqRun run(srif, settings, found.quorin, *watch, cl.quorinSeconds);
  run.RemoveOldFolders();
  RequestPlan plan;
  if (run.ReadNames(&plan)) {
    run.AnswerEach(plan);
    run.WriteResponseList();
    run.LogSummary(plan);
  }
  // One failed answer is enough for 1, even when others were listed.
  return run.failed() ? 1 : 0;
}
