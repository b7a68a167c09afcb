// quorin: answers a request from the catalogue of FAQ lists in its control file.
//
//   quorin F dest                    append every FAQ list's heading line to dest
//   quorin L dest -S list            append the list's heading and its topics
//   quorin S dest -S list -C topic   append the topic's document
//   quorin --help | --version        say what this program is
//
// Errors in the control file or the command line are one line on standard output and exit
// code 1; an answer that cannot be given is a line in dest, and the exit code is 0.
#include "app/commands.h"
#include "app/options.h"
#include "app/run_state.h"
#include "app/usage.h"
#include "control/settings.h"
#include "core/command_line.h"
#include "core/host.h"
#include "core/profile.h"
#include "core/run_end.h"
#include "core/text_file.h"

char CommandLetter = 0;
TextFile DestFile;
ShortText ListName;
ShortText TopicName;

int main(int argc, char** argv) {
  HostStartRun(argc, argv);
  StartStandardOutput();
  if (kInterruptEndsRun) HostEndOnInterrupt(kInterruptExitCode);

  // Nothing to do, unless the one argument asks what this program is.
  if (ArgumentCount() < 2) {
    if (ArgumentCount() == 1) ShowUsageOrVersion(Argument(1));
    // A usage or version that could not be written out is no answer.
    CloseFile(StandardOutput);
    EndRun(TransferFailed ? 1 : 0);
  }
  SettingsReading settings = ReadSettings(ControlFileName(ProgramPath()));
  if (!settings.opened) Fail("Can't open .CTL-file!");
  if (settings.error != SettingsError::kNone) Fail(SettingsErrorMessage(settings.error));

  ShortText command = Argument(1);
  CommandLetter = ToUpper(command.chars[0]);
  bool known = CommandLetter == 'F' || CommandLetter == 'L' || CommandLetter == 'S';
  if (known) {
    // Cut to 255 characters, the name would be another file's.
    bool cut = ArgumentLength(2) > kShortTextMax;
    if (cut || OpenAppend(DestFile, Argument(2)) != 0) Fail("Can't open dest file");
    if (CommandLetter != 'F') ParseOptions();
  }
  switch (CommandLetter) {
    case 'S': SendDocument(); break;
    case 'L': ListTopics(); break;
    case 'F': ListCatalogue(); break;
    default: Fail("Invalid parameter");
  }

  CloseFile(ControlFile);
  CloseFile(DestFile);
  // A lost read or write is not a successful answer.
  if (TransferFailed) {
    PendingFailure = 0;
    WriteLine(StandardOutput, MakeText("I/O error"));
    EndRun(1);
  }
  EndRun(0);
}
