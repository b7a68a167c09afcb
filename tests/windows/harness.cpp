// The Windows end-to-end harness: sandbox folders on drive C:, copies of quorin.exe, and runs of
// them through CreateProcessA with a command line passed on exactly as written.
#include "tests/windows/harness.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>

namespace fs = std::filesystem;

namespace {

constexpr DWORD kRunLimit = 60000;  // ms; a run is small, Wine's first start is not

std::atomic<int> g_sandboxes{0};

// Process 1234 gets C:\QUORIN-TESTS\1234-0\, then C:\QUORIN-TESTS\1234-1\: the id keeps test
// programs running side by side apart, the counter the boxes within one. The closing backslash is
// needed, as Path only joins strings.
std::string UniqueFolder() {
  return "C:\\QUORIN-TESTS\\" + std::to_string(GetCurrentProcessId()) + "-" +
         std::to_string(g_sandboxes++) + "\\";
}

// Starts the command line with the given standard output; the handle of the process or null.
HANDLE Start(const std::string& commandLine, const std::string& folder, HANDLE output) {
  STARTUPINFOA startup;
  ZeroMemory(&startup, sizeof startup);
  startup.cb = sizeof startup;
  // The three standard handles come from this structure, and the TRUE passed below lets the child
  // inherit handles, so output must be an inheritable one. A null output starts the child without
  // standard output.
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = output;
  // Looked up at every start, so a caller can redirect the child's standard error by SetStdHandle
  // beforehand, as RobotBox::Run does.
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION info;
  std::string line = commandLine;  // CreateProcessA may write into its command line
  if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, folder.c_str(),
                      &startup, &info)) {
    return nullptr;
  }
  CloseHandle(info.hThread);
  return info.hProcess;
}

// Waits for the process, ending it when it outlives the limit; its exit code or -1.
int Finish(HANDLE process, DWORD limit) {
  // The handle is closed before returning, so the caller must not use it again. With a limit of 0
  // a process still running is ended at once, yet one already over gives its real code.
  int code = -1;
  if (WaitForSingleObject(process, limit) == WAIT_OBJECT_0) {
    DWORD exitCode = 0;
    // A crash status wraps to a negative number: 0xC0000005 becomes -1073741819.
    if (GetExitCodeProcess(process, &exitCode)) code = static_cast<int>(exitCode);
  } else {
    TerminateProcess(process, 99);
    // TerminateProcess can return before the process is gone; the wait lets it release its files,
    // which the sandbox's clean-up could not delete otherwise.
    WaitForSingleObject(process, 5000);
  }
  CloseHandle(process);
  return code;
}

}  // namespace

std::string CrLf(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

WinSandbox::WinSandbox(const std::string& folder, const std::string& programName,
                       const char* binary)
    : folder_(folder.empty() ? UniqueFolder() : folder), programName_(programName) {
  std::error_code ignored;
  // A folder given by name is emptied too, with whatever it held, so that a box starts from
  // nothing.
  fs::remove_all(folder_, ignored);
  fs::create_directories(folder_);
  // A copy, not a link: the program finds its control file beside its own path.
  const char* source = binary != nullptr ? binary : QUORIN_BINARY;
  if (!CopyFileA(source, program().c_str(), FALSE)) {
    throw std::runtime_error(std::string("cannot copy ") + source + " to " + program());
  }
}

WinSandbox::~WinSandbox() {
  // The form with an error code does not throw on a failed removal, which in a destructor would
  // end the whole test program.
  std::error_code ignored;
  fs::remove_all(folder_, ignored);
}

void WinSandbox::Write(const std::string& relative, const std::string& bytes) const {
  std::ofstream out(Path(relative), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + Path(relative));
}

std::string WinSandbox::Read(const std::string& relative) const {
  // A missing file reads as an empty string, without an error; use Exists where the difference
  // matters.
  std::ifstream in(Path(relative), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool WinSandbox::Exists(const std::string& relative) const {
  return GetFileAttributesA(Path(relative).c_str()) != INVALID_FILE_ATTRIBUTES;
}

void WinSandbox::AddProgram(const char* binary, const std::string& name) const {
  if (!CopyFileA(binary, Path(name).c_str(), FALSE)) {
    throw std::runtime_error(std::string("cannot copy ") + binary + " to " + Path(name));
  }
}

void WinSandbox::MakeFolder(const std::string& relative) const {
  fs::create_directories(Path(relative));
}

WinRun WinSandbox::RunLine(const std::string& commandLine, OutputTo output) const {
  WinRun result;
  SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
  if (output == OutputTo::kNothing) {
    HANDLE process = Start(commandLine, folder_, nullptr);
    if (process == nullptr) throw std::runtime_error("cannot start " + commandLine);
    result.exitCode = Finish(process, kRunLimit);
    return result;
  }
  if (output == OutputTo::kFile) {
    std::string name = Path("stdout.out");
    HANDLE file = CreateFileA(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              &inherit, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot create " + name);
    HANDLE process = Start(commandLine, folder_, file);
    CloseHandle(file);
    if (process == nullptr) throw std::runtime_error("cannot start " + commandLine);
    result.exitCode = Finish(process, kRunLimit);
    result.output = Read("stdout.out");
    DeleteFileA(name.c_str());
    return result;
  }
  HANDLE readEnd = nullptr;
  HANDLE writeEnd = nullptr;
  if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0)) throw std::runtime_error("no pipe");
  // Both ends were created inheritable; the child should get the write end alone.
  SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
  HANDLE process = Start(commandLine, folder_, writeEnd);
  // While this copy stays open ReadFile never reports the end of the pipe, and the join below
  // would hang.
  CloseHandle(writeEnd);
  if (process == nullptr) {
    CloseHandle(readEnd);
    throw std::runtime_error("cannot start " + commandLine);
  }
  // The pipe is drained while the run goes on, so a long answer never stalls it.
  std::thread reader([&] {
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(readEnd, buffer, sizeof buffer, &got, nullptr) && got > 0) {
      result.output.append(buffer, got);
    }
  });
  // Finish comes before the join because ending a run that outlives the limit closes the child's
  // write end, which is what stops the reader. Until the join the two threads touch different
  // members of result.
  result.exitCode = Finish(process, kRunLimit);
  reader.join();
  CloseHandle(readEnd);
  return result;
}

WinRun WinSandbox::Run(const std::string& tail, OutputTo output) const {
  // The path is not quoted, so neither the folder nor the program name may contain a blank.
  return RunLine(program() + " " + tail, output);
}

WinBackground::WinBackground(const std::string& commandLine, const std::string& folder) {
  HANDLE nul = CreateFileA("NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
  SetHandleInformation(nul, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
  // Unlike in RunLine, a failed start does not throw: process_ stays null and started() tells.
  process_ = Start(commandLine, folder, nul);
  CloseHandle(nul);
}

WinBackground::~WinBackground() {
  if (process_ != nullptr) Finish(static_cast<HANDLE>(process_), 0);
}

bool WinBackground::StillRunningAfter(unsigned milliseconds) {
  return process_ != nullptr &&
         WaitForSingleObject(static_cast<HANDLE>(process_), milliseconds) == WAIT_TIMEOUT;
}

int WinBackground::Wait(unsigned milliseconds) {
  if (process_ == nullptr) return -1;
  int code = Finish(static_cast<HANDLE>(process_), milliseconds);
  // Finish has closed the handle; clearing it keeps the destructor from closing it twice and makes
  // a second Wait return -1.
  process_ = nullptr;
  return code;
}
