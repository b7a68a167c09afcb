// quorin-post: posts quorin's answers into echo areas on the days the control file names. Read
// the settings, take the lock, finish what an earlier run left, post what is due, record it.
#include <string>
#include <vector>

#include "check/control_file_refusal.h"
#include "companion/log_line.h"
#include "companion/manual_name.h"
#include "companion/quorin_path.h"
#include "core/host.h"
#include "post/command_line.h"
#include "post/post_host.h"
#include "post/post_run.h"
#include "post/post_settings.h"

namespace {

constexpr int kWrongSetup = 2;

void Log(const std::string& line) { WriteLogLine(kPostProgram, line); }

}  // namespace

int main(int argc, char** argv) {
  HostStartRun(argc, argv);
  PostCommandLine cl = ParsePostCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  if (!cl.error.empty()) {
    Log(cl.error);
    WriteErrorLine(kPostUsageLine);
    return kWrongSetup;
  }
  if (cl.help) {
    return WriteOutput(PostUsage(kPostInstalledPath, ManualName(kPostProgram))) == 0 ? 0 : 1;
  }
  if (cl.version) return WriteOutput(std::string(kPostVersion) + "\n") == 0 ? 0 : 1;

  // The settings are those of the quorin that answers.
  QuorinFound found = FindQuorin(cl.quorin);
  if (found.quorin.empty()) {
    Log(found.error);
    return kWrongSetup;
  }
  std::string controlFile = ControlFileOf(found.quorin);
  if (!ControlFileIsSound(kPostProgram, controlFile, CheckFor::kQuorin)) return kWrongSetup;
  PostSettings settings;
  PostSettingsReading control = ReadPostSettings(controlFile, settings);
  for (const std::string& note : control.notes) Log(note);
  if (!control.error.empty()) {
    Log(control.error);
    return kWrongSetup;
  }

  PostRun run(settings, found.quorin, cl.now);
  return cl.plan ? run.Plan() : run.Post();
}
