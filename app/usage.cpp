// The usage and the version, for a caller who asks the program what it is.
#include "app/usage.h"

#include "control/settings.h"
#include "core/command_line.h"
#include "core/profile.h"
#include "core/text_file.h"

namespace {

bool Is(const ShortText& word, const char* text) { return SameText(word, MakeText(text)); }

void Line(const char* text) { WriteLine(StandardOutput, MakeText(text)); }

void WriteNumber(int value) {
  char digits[12];
  int count = 0;
  do {
    digits[sizeof digits - 1 - count++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value > 0);
  WriteText(StandardOutput, MakeText(digits + sizeof digits - count, static_cast<size_t>(count)));
}

void ShowControlFile() {
  ShortText program = ProgramPath();
  // The file to edit, where the one beside the program is a link to it.
  ShortText control = FileBehind(ControlFileName(program));
  WriteText(StandardOutput, MakeText("control file: "));
  if (control.length == 0 || control.chars[0] != '\0') {
    WriteLine(StandardOutput, control);
  } else if (SplitPath(program).folderCut) {
    // The dos profile reads no more of the folder than DOS could give; the rest would name a
    // file in the folder above.
    WriteText(StandardOutput, MakeText("none (the program's folder is longer than the "));
    WriteNumber(kFolderKeep);
    Line(" characters");
    Line("  this build reads: put the program in a folder whose path, drive and last separator");
    Line("  included, is no longer)");
  } else {
    Line("none (the program's own path is unknown, or too long to name it beside)");
  }
}

}  // namespace

void ShowUsageOrVersion(const ShortText& word) {
  if (Is(word, "--version")) {
    WriteText(StandardOutput, MakeText("quorin " QUORIN_VERSION " ("));
    WriteText(StandardOutput, MakeText(kProfileName));
    Line(" profile)");
  } else if (Is(word, "--help")) {
    Line("usage: quorin F dest                    append every FAQ list's heading line to dest");
    Line("       quorin L dest -S list            append the list's heading and its topics");
    Line("       quorin S dest -S list -C topic   append the topic's document");
    ShowControlFile();
    WriteText(StandardOutput, MakeText("dest must exist; the answer is appended to it. See "));
    WriteText(StandardOutput, MakeText(kHostManual));
    Line(".");
  }
}
