// Which quorin a companion runs and which control file it reads: the quorin beside the
// companion's own program file (found as quorin finds its own), or the one given; its control
// file is the one that quorin reads.
#pragma once

#include <string>

struct QuorinFound {
  std::string quorin;  // its real path, empty when it was not found
  std::string error;   // why not, for the log
};

// given: the path from the command line, empty for the quorin beside this program. The
// program's own path is the host's (HostStartRun must have run).
QuorinFound FindQuorin(const std::string& given);

// The control file that the quorin at this real path reads.
std::string ControlFileOf(const std::string& quorinPath);

// The host's part (companion_host_*.cpp): the file name of quorin in its folder ("quorin";
// "quorin.exe" on Windows), and the real path of a file that is there (links followed on
// POSIX, the full path on Windows); 0 or the system's error number.
extern const char* const kQuorinFileName;
int RealPathOf(const std::string& path, std::string* real);
