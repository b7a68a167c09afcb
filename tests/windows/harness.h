// End-to-end tests of quorin.exe, run as a Windows program (under Wine on Linux): a fresh folder
// on a drive of the Windows side with a copy of the program and its control file, and runs of
// that copy from an exact command line, with standard output a pipe or a file.
#pragma once

#include <string>
#include <vector>

struct WinRun {
  int exitCode = -1;   // -1: the run did not end within its time limit and was ended
  std::string output;  // the bytes of standard output
};

// A run with its standard error apart, as a companion's log.
struct LoggedRun {
  int exitCode = -1;   // -1: the run did not end within its time limit and was ended
  std::string output;  // standard output
  std::string log;     // standard error ("(hung: ended)" first when it was ended)
};

enum class OutputTo { kPipe, kFile, kNothing };  // kNothing: started without standard output

class WinSandbox {
 public:
  // A new folder (e.g. "C:\\BBS\\"; empty: a unique one under C:\QUORIN-TESTS), with the
  // built program (or the build named by binary) copied into it as programName.
  explicit WinSandbox(const std::string& folder = "", const std::string& programName = "QUORIN.EXE",
                      const char* binary = nullptr);
  ~WinSandbox();
  WinSandbox(const WinSandbox&) = delete;
  WinSandbox& operator=(const WinSandbox&) = delete;

  // The folder, ending with "\".
  const std::string& folder() const { return folder_; }
  std::string program() const { return folder_ + programName_; }
  std::string Path(const std::string& relative) const { return folder_ + relative; }

  void Write(const std::string& relative, const std::string& bytes) const;
  std::string Read(const std::string& relative) const;
  bool Exists(const std::string& relative) const;
  void MakeFolder(const std::string& relative) const;
  // Copies another built program into the folder as name.
  void AddProgram(const char* binary, const std::string& name) const;

  // Runs the command line exactly as written (the program name included), in the folder.
  WinRun RunLine(const std::string& commandLine, OutputTo output = OutputTo::kPipe) const;
  // Runs the sandbox's program with the words after it joined by blanks.
  WinRun Run(const std::string& tail, OutputTo output = OutputTo::kPipe) const;
  // Runs the command line in the folder as a mailer or a scheduler starts a companion:
  // standard input NUL, standard output and error each into a file of the folder, read back.
  LoggedRun RunLogged(const std::string& commandLine) const;

 private:
  std::string folder_;
  std::string programName_;
};

// A run of a program that goes on while the test does something else.
class WinBackground {
 public:
  WinBackground(const std::string& commandLine, const std::string& folder);
  ~WinBackground();  // ends a run that is still going
  WinBackground(const WinBackground&) = delete;
  WinBackground& operator=(const WinBackground&) = delete;

  bool started() const { return process_ != nullptr; }
  // Waits at most the time limit; -1 if the run did not end by then, and it is ended.
  int Wait(unsigned milliseconds = 60000);
  // Whether the run still goes on after waiting so long for it; it is left going.
  bool StillRunningAfter(unsigned milliseconds);

 private:
  void* process_ = nullptr;
};

// Starts the command line in the folder with the given standard handles (HANDLEs; standard
// error is the harness's own when errors is null) and returns the process's handle. A start
// that fails throws, saying the command line, the folder and the system's error; one that
// Wine itself lost (ERROR_INTERNAL_ERROR: the new process ended inside Wine's start-up) is made
// again, at most three times in all, each said on standard error.
void* StartProgram(const std::string& commandLine, const std::string& folder, void* input,
                   void* output, void* errors = nullptr);

// Copies a built program to its place in a sandbox: under a temporary name, then renamed, so
// no start ever finds it still open for writing.
void PlaceProgram(const std::string& source, const std::string& destination);

// Joins lines, each followed by CR LF.
std::string CrLf(const std::vector<std::string>& lines);
