// quorin-freq: answers the magic names of one file request during a binkd session. Read the
// session file, read the names, answer each, write the response list.
#include <string>
#include <vector>

#include "control/settings.h"
#include "freq/command_line.h"
#include "freq/freq_host.h"
#include "freq/freq_run.h"
#include "freq/freq_settings.h"
#include "freq/srif.h"

namespace {

void Log(const std::string& line) { FreqWriteError("quorin-freq: " + line); }

bool ReadSession(const std::string& path, Srif* srif) {
  FreqFileRead file = FreqReadFile(path, kMaxSrifBytes);
  if (file.error != 0) {
    Log("cannot read the session file " + path + ": " + FreqErrorText(file.error));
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

// The quorin to run: --quorin PATH, else the one in quorin-freq's own folder; its real path,
// since quorin reads the control file beside that.
bool FindQuorin(const std::string& given, const char* argv0, std::string* quorin) {
  std::string path = given;
  if (path.empty()) {
    std::string self = FreqProgramPath();
    if (self.empty() && FreqRealPath(argv0, &self) != 0) self = argv0;
    path = self.substr(0, self.rfind('/') + 1) + "quorin";
  }
  if (FreqRealPath(path, quorin) != 0) {
    Log("cannot find quorin at " + path + " (give its path with --quorin)");
    return false;
  }
  return true;
}

std::string ControlFileOf(const std::string& quorin) {
  ShortText name = ControlFileName(MakeText(quorin.c_str()));
  return std::string(name.chars, name.length);
}

}  // namespace

int main(int argc, char** argv) {
  FreqStartRun();
  FreqCommandLine cl = ParseFreqCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  if (!cl.error.empty()) {
    Log(cl.error);
    FreqWriteError("Usage: quorin-freq SRIFFILE [--quorin PATH] [--help] [--version]");
    return 2;
  }
  if (cl.help) return FreqWriteOutput(kFreqUsage) == 0 ? 0 : 1;
  if (cl.version) return FreqWriteOutput(std::string(kFreqVersion) + "\n") == 0 ? 0 : 1;

  Srif srif;
  if (!ReadSession(cl.srif, &srif)) return 2;

  // The settings are those of the quorin that answers.
  std::string quorin;
  if (!FindQuorin(cl.quorin, argv[0], &quorin)) return 1;
  std::string controlFile = ControlFileOf(quorin);
  FreqSettings settings;
  FreqSettingsReading control = ReadFreqSettings(controlFile, settings);
  for (const std::string& note : control.notes) Log(note);
  if (!control.error.empty()) {
    Log(control.error);
    return 1;
  }

  FreqRun run(srif, settings, quorin);
  run.RemoveOldFolders();
  RequestPlan plan;
  if (run.ReadNames(&plan)) {
    run.AnswerEach(plan);
    run.WriteResponseList();
    run.LogSummary(plan);
  }
  return run.failed() ? 1 : 0;
}
