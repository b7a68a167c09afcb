// The Windows end-to-end harness: sandbox folders on drive C:, copies of quorin.exe, and runs of
// them through CreateProcessA with a command line passed on exactly as written.
#include "tests/windows/harness.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>

namespace fs = std::filesystem;

namespace {

constexpr DWORD kRunLimit = 60000;  // ms; a run is small, Wine's first start is not
// This counts the first try too: a start is made at most three times, with a pause of 100 ms
// before each new one.
constexpr int kStartAttempts = 3;

// Each name tried takes its own number, even one that turns out to be in use, and being atomic it
// gives two threads different numbers.
std::atomic<int> g_sandboxes{0};

// The system's words for an error, with its number.
std::string ErrorWords(DWORD error) {
  char text[512] = "";
  // No insert arguments are passed, so the flag IGNORE_INSERTS is needed to leave marks like %1 in
  // the text alone. A length of 0 means no text was found, and then the number stands without
  // words.
  DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                nullptr, error, 0, text, sizeof text, nullptr);
  // The system's text ends with a full stop and a line break, which would split the harness's
  // one-line messages. Error 5 comes out as "error 5 (Access is denied)".
  while (length > 0 && (text[length - 1] == '\r' || text[length - 1] == '\n' ||
                        text[length - 1] == ' ' || text[length - 1] == '.')) {
    --length;
  }
  std::string words = length > 0 ? " (" + std::string(text, length) + ")" : "";
  return "error " + std::to_string(error) + words;
}

// A folder made here and now, that no other run has used: Wine gives a process's id to a new
// process soon after it ended, and a folder that the old one could not remove stays.
std::string UniqueFolder() {
  const std::string parent = "C:\\QUORIN-TESTS\\";
  // The result is not looked at, because the parent is usually there already. If it could not be
  // made, making the folder inside it fails below and throws.
  CreateDirectoryA(parent.c_str(), nullptr);
  for (;;) {
    // Process 312 tries C:\QUORIN-TESTS\312-0 first; if that is left over from an older process
    // 312, the loop goes on to 312-1. Any other error ends the loop by throwing.
    std::string folder = parent + std::to_string(GetCurrentProcessId()) + "-" +
                         std::to_string(g_sandboxes++);
    if (CreateDirectoryA(folder.c_str(), nullptr)) return folder + "\\";
    DWORD error = GetLastError();
    if (error != ERROR_ALREADY_EXISTS) {
      throw std::runtime_error("cannot make " + folder + ": " + ErrorWords(error));
    }
  }
}

// Starts the command line with the given standard output; the handle of the process.
HANDLE Start(const std::string& commandLine, const std::string& folder, HANDLE output) {
  // The null for errors lets StartProgram put in the harness's own standard error, so what the
  // program says there shows among the test's messages.
  return static_cast<HANDLE>(StartProgram(commandLine, folder, GetStdHandle(STD_INPUT_HANDLE),
                                          output, nullptr));
}

// The handle must be inheritable, or the number passed on in STARTUPINFOA would mean nothing in
// the new process. The caller owns it and closes it once the start is over.
HANDLE InheritableFile(const std::string& name, DWORD access, DWORD disposition) {
  SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
  HANDLE file = CreateFileA(name.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                            disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot open " + name);
  return file;
}

// Waits for the process, ending it when it outlives the limit; its exit code or -1.
int Finish(HANDLE process, DWORD limit) {
  // This stays -1 unless the process ended by itself in time and its code could be read; the 99
  // given to TerminateProcess below is not returned.
  int code = -1;
  if (WaitForSingleObject(process, limit) == WAIT_OBJECT_0) {
    DWORD exitCode = 0;
    if (GetExitCodeProcess(process, &exitCode)) code = static_cast<int>(exitCode);
  } else {
    TerminateProcess(process, 99);
    // TerminateProcess only asks for the end. Waiting up to five seconds gives the process time to
    // let go of its files before the caller reads or deletes them.
    WaitForSingleObject(process, 5000);
  }
  // Finish takes over the handle and closes it on both paths, so the caller must not use it again.
  CloseHandle(process);
  return code;
}

}  // namespace

void* StartProgram(const std::string& commandLine, const std::string& folder, void* input,
                   void* output, void* errors) {
  STARTUPINFOA startup;
  ZeroMemory(&startup, sizeof startup);
  startup.cb = sizeof startup;
  // Without this flag the three handles set below would be ignored.
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = static_cast<HANDLE>(input);
  startup.hStdOutput = static_cast<HANDLE>(output);
  startup.hStdError =
      errors != nullptr ? static_cast<HANDLE>(errors) : GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION info;
  for (int attempt = 1;; ++attempt) {
    std::string line = commandLine;  // CreateProcessA may write into its command line
    // With no application name given, Windows takes the program from the first word of the line,
    // so a path with blanks needs quotes there. TRUE hands the new process every inheritable
    // handle the harness has open, not just the three standard ones.
    if (CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, folder.c_str(),
                       &startup, &info)) {
      break;
    }
    // The error is read first, before building the message can make system calls that change it.
    DWORD error = GetLastError();
    std::string why = "cannot start " + commandLine + " in " + folder + ": " + ErrorWords(error);
    // Wine's own failure: the new process ended while Wine was still making it, before any of
    // the program ran (seen on busy machines, and the same start then works).
    if (error != ERROR_INTERNAL_ERROR || attempt == kStartAttempts) {
      throw std::runtime_error(why);
    }
    fprintf(stderr, "harness: %s; Wine lost the new process in its start, started again\n",
            why.c_str());
    Sleep(100);
  }
  // Both handles belong to the harness. Nobody waits on the thread, so it is closed here, and the
  // process's handle goes to the caller, who closes it, mostly through Finish.
  CloseHandle(info.hThread);
  return info.hProcess;
}

void PlaceProgram(const std::string& source, const std::string& destination) {
  std::string part = destination + ".part";
  // An old ".part" file is overwritten, but the rename fails if the destination already exists, as
  // no flag to replace it is given. A name can thus be placed once in a folder.
  if (!CopyFileA(source.c_str(), part.c_str(), FALSE) ||
      !MoveFileExA(part.c_str(), destination.c_str(), MOVEFILE_WRITE_THROUGH)) {
    // Saved before DeleteFileA, which would put its own error in place of the one to be told.
    DWORD error = GetLastError();
    DeleteFileA(part.c_str());
    throw std::runtime_error("cannot copy " + source + " to " + destination + ": " +
                             ErrorWords(error));
  }
}

// The last line gets its CR LF too: {"A", "B"} gives "A\r\nB\r\n", and no lines give an empty
// text.
std::string CrLf(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

WinSandbox::WinSandbox(const std::string& folder, const std::string& programName,
                       const char* binary)
    : folder_(folder.empty() ? UniqueFolder() : folder), programName_(programName) {
  // A unique folder is new and empty already, while a named one may hold files of an earlier run
  // and is emptied first. Failing to empty it is passed over here, but failing to create it
  // throws.
  if (!folder.empty()) {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
    fs::create_directories(folder_);
  }
  // A copy, not a link: the program finds its control file beside its own path.
  PlaceProgram(binary != nullptr ? binary : QUORIN_BINARY, program());
}

// The error code form keeps a failed removal from throwing out of a destructor. A folder with a
// file still held open simply stays.
WinSandbox::~WinSandbox() {
  std::error_code ignored;
  fs::remove_all(folder_, ignored);
}

void WinSandbox::Write(const std::string& relative, const std::string& bytes) const {
  // Binary mode keeps the bytes as given; text mode would turn "\r\n" into "\r\r\n". The file's
  // folder must exist already, see MakeFolder.
  std::ofstream out(Path(relative), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + Path(relative));
}

// A file that cannot be opened reads as an empty string, the same as an empty file; Exists tells
// the two apart.
std::string WinSandbox::Read(const std::string& relative) const {
  std::ifstream in(Path(relative), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool WinSandbox::Exists(const std::string& relative) const {
  return GetFileAttributesA(Path(relative).c_str()) != INVALID_FILE_ATTRIBUTES;
}

void WinSandbox::AddProgram(const char* binary, const std::string& name) const {
  PlaceProgram(binary, Path(name));
}

void WinSandbox::MakeFolder(const std::string& relative) const {
  fs::create_directories(Path(relative));
}

WinRun WinSandbox::RunLine(const std::string& commandLine, OutputTo output) const {
  WinRun result;
  SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
  if (output == OutputTo::kNothing) {
    HANDLE process = Start(commandLine, folder_, nullptr);
    result.exitCode = Finish(process, kRunLimit);
    return result;
  }
  if (output == OutputTo::kFile) {
    std::string name = Path("stdout.out");
    HANDLE file = CreateFileA(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              &inherit, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot create " + name);
    HANDLE process = nullptr;
    try {
      process = Start(commandLine, folder_, file);
    } catch (...) {
      CloseHandle(file);
      throw;
    }
    CloseHandle(file);
    result.exitCode = Finish(process, kRunLimit);
    result.output = Read("stdout.out");
    DeleteFileA(name.c_str());
    return result;
  }
  HANDLE readEnd = nullptr;
  HANDLE writeEnd = nullptr;
  if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0)) throw std::runtime_error("no pipe");
  // Both ends were made inheritable, but the new process should get the write end alone.
  SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
  HANDLE process = nullptr;
  try {
    process = Start(commandLine, folder_, writeEnd);
  } catch (...) {
    CloseHandle(writeEnd);
    CloseHandle(readEnd);
    throw;
  }
  // ReadFile reports the end only when the last write handle is closed. Were this one left open,
  // the reader would wait forever and the join below with it.
  CloseHandle(writeEnd);
  // The pipe is drained while the run goes on, so a long answer never stalls it.
  std::thread reader([&] {
    char buffer[4096];
    DWORD got = 0;
    // The loop ends when ReadFile fails, as it does once the pipe is empty and its writers are
    // gone. Until the join this thread alone touches result.output, and the main thread sets only
    // result.exitCode.
    while (ReadFile(readEnd, buffer, sizeof buffer, &got, nullptr) && got > 0) {
      result.output.append(buffer, got);
    }
  });
  result.exitCode = Finish(process, kRunLimit);
  // The process may have ended with bytes still in the pipe, so the join comes before the read end
  // is closed and the result returned.
  reader.join();
  CloseHandle(readEnd);
  return result;
}

WinRun WinSandbox::Run(const std::string& tail, OutputTo output) const {
  // The path goes in without quotes, so the sandbox's folder must have no blanks in it; for
  // others, RunLine takes a line with quotes.
  return RunLine(program() + " " + tail, output);
}

LoggedRun WinSandbox::RunLogged(const std::string& commandLine) const {
  HANDLE input = InheritableFile("NUL", GENERIC_READ, OPEN_EXISTING);
  HANDLE output = InheritableFile(Path(".stdout"), GENERIC_WRITE, CREATE_ALWAYS);
  HANDLE errors = InheritableFile(Path(".stderr"), GENERIC_WRITE, CREATE_ALWAYS);
  HANDLE process = nullptr;
  try {
    process = static_cast<HANDLE>(StartProgram(commandLine, folder_, input, output, errors));
  } catch (...) {
    for (HANDLE h : {input, output, errors}) CloseHandle(h);
    throw;
  }
  // The new process has its own copies by now. Files, unlike a pipe, need no draining while it
  // runs.
  for (HANDLE h : {input, output, errors}) CloseHandle(h);
  LoggedRun result;
  result.exitCode = Finish(process, kRunLimit);
  if (result.exitCode == -1) result.log = "(hung: ended)\n";
  result.output = Read(".stdout");
  result.log += Read(".stderr");
  DeleteFileA(Path(".stdout").c_str());
  DeleteFileA(Path(".stderr").c_str());
  return result;
}

WinBackground::WinBackground(const std::string& commandLine, const std::string& folder) {
  HANDLE nul = CreateFileA("NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
  // The handle was opened without security attributes and so is not inheritable until this call.
  // With NUL as output, nothing has to be read while the run goes on.
  SetHandleInformation(nul, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
  try {
    process_ = Start(commandLine, folder, nul);
  } catch (...) {
    CloseHandle(nul);
    throw;
  }
  CloseHandle(nul);
}

WinBackground::~WinBackground() {
  // A limit of 0 looks once: a run that has ended just has its handle closed, one still going is
  // terminated.
  if (process_ != nullptr) Finish(static_cast<HANDLE>(process_), 0);
}

bool WinBackground::StillRunningAfter(unsigned milliseconds) {
  // The handle is kept, so Wait can follow. After Wait the answer is false at once.
  return process_ != nullptr &&
         WaitForSingleObject(static_cast<HANDLE>(process_), milliseconds) == WAIT_TIMEOUT;
}

int WinBackground::Wait(unsigned milliseconds) {
  if (process_ == nullptr) return -1;
  int code = Finish(static_cast<HANDLE>(process_), milliseconds);
  // Finish has closed the handle, so forgetting it keeps the destructor from closing it again; a
  // second Wait gives -1.
  process_ = nullptr;
  return code;
}
