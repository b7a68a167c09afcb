// quorin-freq: answers the magic names of one file request during a binkd session. Read the
// session file, read the names, answer each, write the response list.
#include <string>
#include <vector>

#include "check/control_file_refusal.h"
#include "companion/log_line.h"
#include "companion/manual_name.h"
#include "companion/quorin_path.h"
#include "core/host.h"
#include "freq/command_line.h"
#include "freq/freq_host.h"
#include "freq/freq_run.h"
#include "freq/freq_settings.h"
#include "freq/srif.h"

namespace {

void Log(const std::string& line) { WriteLogLine(kFreqProgram, line); }

bool ReadSession(const std::string& path, Srif* srif) {
  FreqFileRead file = FreqReadFile(path, kMaxSrifBytes);
  if (file.error != 0) {
    Log("cannot read the session file " + path + ": " + ErrorText(file.error));
    return false;
  }
  SrifReading reading = ReadSrif(file.bytes);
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
  FreqCommandLine cl = ParseFreqCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  if (!cl.error.empty()) {
    Log(cl.error);
    WriteErrorLine("Usage: quorin-freq SRIFFILE [--quorin PATH] [--help] [--version]");
    return 2;
  }
  if (cl.help) {
    return WriteOutput(FreqUsage(FreqInstalledPath(), ManualName(kFreqProgram))) == 0 ? 0 : 1;
  }
  if (cl.version) return WriteOutput(std::string(kFreqVersion) + "\n") == 0 ? 0 : 1;

  Srif srif;
  if (!ReadSession(cl.srif, &srif)) return 2;

  // The settings are those of the quorin that answers.
  QuorinFound found = FindQuorin(cl.quorin);
  if (found.quorin.empty()) {
    Log(found.error);
    return 1;
  }
  std::string controlFile = ControlFileOf(found.quorin);
  // Every answer must come from the file as it is checked now.
  ControlFileWatch watch(kFreqProgram, controlFile);
  if (!ControlFileIsSound(kFreqProgram, controlFile, CheckFor::kQuorin)) return 1;
  FreqSettings settings;
  FreqSettingsReading control = ReadFreqSettings(controlFile, settings);
  for (const std::string& note : control.notes) Log(note);
  if (!control.error.empty()) {
    Log(control.error);
    return 1;
  }

  FreqRun run(srif, settings, found.quorin, watch);
  run.RemoveOldFolders();
  RequestPlan plan;
  if (run.ReadNames(&plan)) {
    run.AnswerEach(plan);
    run.WriteResponseList();
    run.LogSummary(plan);
  }
  return run.failed() ? 1 : 0;
}
