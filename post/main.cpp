// quorin-post: posts quorin's answers into echo areas on the days the control file names. Read
// the settings, take the lock, finish what an earlier run left, post what is due, record it.
#include <string>
#include <vector>

#include "companion/companion_start.h"
#include "companion/manual_name.h"
#include "core/host.h"
#include "post/command_line.h"
#include "post/post_host.h"
#include "post/post_run.h"
#include "post/post_settings.h"

namespace {

constexpr int kWrongSetup = 2;
std::string Help() { return PostUsage(kPostInstalledPath, ManualName(kPostProgram)); }
const CompanionProgram kPost{kPostProgram, kPostUsageLine, kPostVersion, CheckFor::kQuorin, Help};

}  // namespace

int main(int argc, char** argv) {
  HostStartRun(argc, argv);
  PostCommandLine cl = ParsePostCommandLine(CommandArguments(argc, argv));
  if (int end = AnswerCommandLine(kPost, cl.common); end != kGoOn) return end;

  CheckedQuorin found = FindCheckedQuorin(kPost, cl.common.options.quorin);
  if (found.quorin.empty()) return kWrongSetup;
  PostSettings settings;
  if (!TellSettingsReading(kPost, ReadPostSettings(found.controlFile, settings))) {
    return kWrongSetup;
  }

  PostRun run(settings, found.quorin, cl.now);
  return cl.plan ? run.Plan() : run.Post();
}
