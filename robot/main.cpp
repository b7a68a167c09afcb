// quorin-robot: answers the netmail requests in quorin's MAILPATH folder. One scan per run:
// find quorin and its settings, become the folder's owner, lock the folder, list the messages,
// and for each one read, decide, answer; the replies are written, named and checked, and only
// then their requests marked.
#include <string>
#include <vector>

#include "check/control_file_refusal.h"
#include "companion/log_line.h"
#include "companion/mail_folder_name.h"
#include "companion/manual_name.h"
#include "companion/quorin_path.h"
#include "core/host.h"
#include "robot/command_line.h"
#include "robot/folder_user.h"
#include "robot/robot_host.h"
#include "robot/robot_run.h"
#include "robot/robot_settings.h"

namespace {

void Log(const std::string& line) { WriteLogLine(kRobotProgram, line); }

}  // namespace

int main(int argc, char** argv) {
  HostStartRun(argc, argv);
  RobotCommandLine cl = ParseRobotCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  if (!cl.error.empty()) {
    Log(cl.error);
    WriteErrorLine("Usage: quorin-robot [--quorin PATH] [--help] [--version]");
    return 2;
  }
  if (cl.help) {
    std::string help = std::string(kRobotUsage) + "See " + ManualName(kRobotProgram) + ".\n";
    return WriteOutput(help) == 0 ? 0 : 1;
  }
  if (cl.version) return WriteOutput(std::string(kRobotVersion) + "\n") == 0 ? 0 : 1;

  // The settings are those of the quorin that answers.
  QuorinFound found = FindQuorin(cl.quorin);
  if (found.quorin.empty()) {
    Log(found.error);
    return 1;
  }
  std::string controlFile = ControlFileOf(found.quorin);
  // Every answer must come from the file as it is checked now.
  ControlFileWatch watch(kRobotProgram, controlFile);
  if (!ControlFileIsSound(kRobotProgram, controlFile, CheckFor::kRobot)) return 1;
  RobotSettings settings;
  ControlReading control = ReadRobotSettings(controlFile, settings);
  for (const std::string& note : control.notes) Log(note);
  if (!control.error.empty()) {
    Log(control.error);
    return 1;
  }

  // MAILPATH in another letter case is the folder quorin-check found; the folder's owner
  // writes it.
  settings.mailPath = MailFolderOnDisk(settings.mailPath);
  FolderUser user = TakeTheFolderOwnersPlace(settings.mailPath);
  if (!user.ok) return 1;

  // Lock the folder, then take its messages in increasing number; a stop asked for by a
  // signal ends the run at the next message.
  RobotCatchStopSignals();
  if (int error = RobotStopSignalsError(); error != 0) {
    Log("cannot catch SIGTERM and SIGINT, which end the run at once, with no summary: " +
        RobotErrorText(error));
  }
  RobotRun run(settings, found.quorin, user.replyMode, watch);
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
  return run.failed() ? 1 : 0;
}
