// quorin-robot: answers the netmail requests in quorin's MAILPATH folder. One scan per run:
// find quorin and its settings, become the folder's owner, lock the folder, list the messages,
// and for each one read, decide, answer; the replies are written, named and checked, and only
// then their requests marked.
#include <optional>
#include <string>
#include <vector>

#include "companion/companion_start.h"
#include "companion/log_line.h"
#include "companion/mail_folder_name.h"
#include "companion/manual_name.h"
#include "core/host.h"
#include "robot/command_line.h"
#include "robot/folder_user.h"
#include "robot/robot_host.h"
#include "robot/robot_run.h"
#include "robot/robot_settings.h"

namespace {

std::string Help() { return RobotUsage() + "See " + ManualName(kRobotProgram) + ".\n"; }
const CompanionProgram kRobot{kRobotProgram, kRobotUsageLine, kRobotVersion, CheckFor::kRobot,
                              Help};

// A stop asked for by a signal ends the run at the next message, with its summary.
void CatchStopSignals() {
  RobotCatchStopSignals();
  if (int error = RobotStopSignalsError(); error != 0) {
    WriteLogLine(kRobotProgram,
                 "cannot catch SIGTERM and SIGINT, which end the run at once, with no summary: " +
                     RobotErrorText(error));
  }
}

// Locks the folder, then takes its messages in increasing number; true when all went well.
bool AnswerTheFolder(RobotRun& run) {
  if (run.Open()) {
    std::vector<MessageEntry> batch;
    while (RobotStopAsked() == 0 && run.NextBatch(&batch)) {
      for (const MessageEntry& message : batch) {
        if (RobotStopAsked() != 0) break;
        run.Handle(message);
      }
    }
  }
  if (RobotStopAsked() != 0) run.Stop(RobotStopAsked());
  run.Close();
  return !run.failed();
}

}  // namespace

int main(int argc, char** argv) {
  HostStartRun(argc, argv);
  RobotCommandLine cl = ParseRobotCommandLine(CommandArguments(argc, argv));
  if (int end = AnswerCommandLine(kRobot, cl.common); end != kGoOn) return end;

  std::optional<ControlFileWatch> watch;
  CheckedQuorin found = FindCheckedQuorin(kRobot, cl.common.options.quorin, &watch);
  if (found.quorin.empty()) return 1;
  RobotSettings settings;
  if (!TellSettingsReading(kRobot, ReadRobotSettings(found.controlFile, settings))) return 1;
  settings.lockWaitSeconds = cl.lockWaitSeconds;

  // MAILPATH in another letter case is the folder quorin-check found; the folder's owner
  // writes it.
  settings.mailPath = MailFolderOnDisk(settings.mailPath);
  FolderUser user = TakeTheFolderOwnersPlace(settings.mailPath);
  if (!user.ok) return 1;

  CatchStopSignals();
  RobotRun run(settings, found.quorin, user.replyMode, *watch);
  return AnswerTheFolder(run) ? 0 : 1;
}
