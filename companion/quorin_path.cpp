// Finding the quorin a companion runs, by quorin's own rule for its program path.
#include "companion/quorin_path.h"

#include "companion/full_path.h"
#include "companion/log_line.h"
#include "companion/program_path.h"
#include "companion/name_on_disk.h"
#include "control/settings.h"
#include "core/host.h"
#include "core/short_text.h"

QuorinFound FindQuorin(const std::string& given) {
  QuorinFound found;
  std::string path = given;
  if (path.empty()) {
    // The host's path of this program (the kernel's link, else argv0 looked up as the shell
    // does), never a guess relative to the working folder.
    std::string self = ProgramPath();
    if (self.empty()) {
      found.error = "cannot tell where this program is (give quorin's path with --quorin)";
      return found;
    }
    size_t folder = self.size();
    while (folder > 0 && !EndsFolder(self[folder - 1])) --folder;
    path = self.substr(0, folder) + kQuorinFileName;
  }
  if (int error = RealPathOf(path, &found.quorin); error != 0) {
    found.quorin.clear();
    found.error = "cannot find quorin at " + path + ": " + ErrorText(error) +
                  " (give its path with --quorin)";
  } else if (found.quorin.size() > static_cast<size_t>(kShortTextMax)) {
    // Its own path cut short, quorin would find no control file (or another one).
    found.error = "cannot use quorin at " + found.quorin + ": the path is longer than " +
                  std::to_string(kShortTextMax) + " characters, so quorin cannot open its control "
                  "file and stops with \"Can't open .CTL-file!\"; install quorin in a shorter "
                  "folder";
    found.quorin.clear();
  }
  return found;
}

std::string ControlFileOf(const std::string& quorinPath) {
  // Named in the log as the operator finds it on disk.
  return NameOnDisk(Text(ControlFileName(MakeText(quorinPath.c_str()))));
}
