// quorin-robot: answers the netmail requests in quorin's MAILPATH folder. One scan per run:
// lock the folder, list the messages, and for each one read, decide, answer, write, mark.
#include <string>
#include <vector>

#include "companion/check_control_file.h"
#include "robot/command_line.h"
#include "robot/robot_host.h"
#include "robot/robot_run.h"
#include "robot/robot_settings.h"

namespace {

void Log(const std::string& line) { RobotWriteError("quorin-robot: " + line); }

// The quorin to run: --quorin PATH, else the one in the robot's own folder; its real path,
// since quorin reads the control file beside that.
bool FindQuorin(const std::string& given, const char* argv0, std::string* quorin) {
  std::string path = given;
  if (path.empty()) {
    std::string self = RobotProgramPath();
    if (self.empty() && RobotRealPath(argv0, &self) != 0) self = argv0;
    path = self.substr(0, self.rfind('/') + 1) + "quorin";
  }
  if (RobotRealPath(path, quorin) != 0) {
    Log("cannot find quorin at " + path + " (give its path with --quorin)");
    return false;
  }
  return true;
}

// A control file with errors would answer requests wrongly: each is named as
// `quorin-check --robot` prints it.
bool ControlFileIsSound(const std::string& controlFile) {
  std::vector<Finding> findings;
  CheckSummary summary = CheckControlFile(controlFile, CheckFor::kRobot, &findings);
  if (summary.outcome != CheckOutcome::kChecked) {
    Log((summary.outcome == CheckOutcome::kCannotOpen ? "cannot open the control file "
                                                       : "cannot read the control file ") +
        controlFile);
    return false;
  }
  for (const Finding& f : findings) {
    if (f.severity == Severity::kError) Log(FindingLine(controlFile, f));
  }
  if (summary.counts.errors == 0) return true;
  Log("not started: the control file has errors; quorin-check --robot " + controlFile +
      " says more");
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  RobotStartRun();
  RobotCommandLine cl = ParseRobotCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  if (!cl.error.empty()) {
    Log(cl.error);
    RobotWriteError("Usage: quorin-robot [--quorin PATH] [--help] [--version]");
    return 2;
  }
  if (cl.help) return RobotWriteOutput(kRobotUsage) == 0 ? 0 : 1;
  if (cl.version) return RobotWriteOutput(std::string(kRobotVersion) + "\n") == 0 ? 0 : 1;

  // The settings are those of the quorin that answers.
  std::string quorin;
  if (!FindQuorin(cl.quorin, argv[0], &quorin)) return 1;
  std::string controlFile = ControlFileOf(quorin);
  if (!ControlFileIsSound(controlFile)) return 1;
  RobotSettings settings;
  ControlReading control = ReadRobotSettings(controlFile, settings);
  for (const std::string& note : control.notes) Log(note);
  if (!control.error.empty()) {
    Log(control.error);
    return 1;
  }

  // Lock the folder, then take its messages in increasing number.
  RobotRun run(settings, quorin);
  if (run.Open()) {
    std::vector<MessageEntry> batch;
    while (run.NextBatch(&batch)) {
      for (const MessageEntry& message : batch) run.Handle(message);
    }
  }
  run.Close();
  return run.failed() ? 1 : 0;
}
