// The usage and the version, for a caller who asks the program what it is.
#include "app/usage.h"

#include "control/settings.h"
#include "core/command_line.h"
#include "core/profile.h"
#include "core/text_file.h"

namespace {

bool Is(const ShortText& word, const char* text) { return SameText(word, MakeText(text)); }

void Line(const char* text) { WriteLine(StandardOutput, MakeText(text)); }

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
    // The file to edit, where the one beside the program is a link to it.
    ShortText control = FileBehind(ControlFileName(ProgramPath()));
    WriteText(StandardOutput, MakeText("control file: "));
    if (control.length > 0 && control.chars[0] == '\0') {
      Line("none (the program's own path is unknown, or too long to name it beside)");
    } else {
      WriteLine(StandardOutput, control);
    }
    Line("dest must exist; the answer is appended to it. See man quorin.");
  }
}
