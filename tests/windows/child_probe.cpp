// A child for the tests of the companions' child runner on Windows: it shows what it was given
// (its words, its standard input, a handle of its parent) and ends as it is told.
//
//   child_probe args WORD...       each word read back by the C runtime, one a line
//   child_probe exit N             exits with code N
//   child_probe crash              dies of an access violation
//   child_probe sleep MS [FILE]    sleeps, with its output open or (sleep-closed) closed, and
//                                  the file held open without sharing while it lives
//   child_probe flood N            writes N bytes, then exits with code 4
//   child_probe stdin              the type of its standard input and what it reads there
//   child_probe handle H           writes "leaked" to the handle H of its parent's pipe
//   child_probe spawn MS FILE      starts "child_probe sleep MS FILE" (holding FILE), waits
//                                  until FILE is there and exits; spawn-wait then sleeps MS
//
// With CHILD_PROBE_MODE (and CHILD_PROBE_VALUE) in its environment it takes those instead of its
// words: a stand-in for quorin.exe that fails as it is told.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void Out(const std::string& text) {
  DWORD put = 0;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), text.data(), static_cast<DWORD>(text.size()), &put,
            nullptr);
}

LONG WINAPI EndAsCrashed(EXCEPTION_POINTERS* info) {
  // No debugger and no dialog: the process ends with the exception's own code.
  TerminateProcess(GetCurrentProcess(), info->ExceptionRecord->ExceptionCode);
  return EXCEPTION_EXECUTE_HANDLER;
}

// Starts a copy of this program that sleeps holding the file, and waits (at most 10 s) until
// it holds it.
void StartHolder(const char* ms, const char* file) {
  char self[MAX_PATH];
  GetModuleFileNameA(nullptr, self, MAX_PATH);
  std::string line = std::string("\"") + self + "\" sleep " + ms + " \"" + file + "\"";
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process)) {
    return;
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  for (int i = 0; i < 200 && GetFileAttributesA(file) == INVALID_FILE_ATTRIBUTES; ++i) Sleep(50);
}

}  // namespace

int main(int argc, char** argv) {
  std::string mode = argc > 1 ? argv[1] : "";
  const char* value = argc > 2 ? argv[2] : "0";
  if (const char* told = getenv("CHILD_PROBE_MODE")) {
    mode = told;
    value = getenv("CHILD_PROBE_VALUE") != nullptr ? getenv("CHILD_PROBE_VALUE") : "0";
  }
  if (mode == "args") {
    for (int i = 2; i < argc; ++i) Out(std::string(argv[i]) + "\n");
  } else if (mode == "exit") {
    return atoi(value);
  } else if (mode == "crash") {
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    SetUnhandledExceptionFilter(EndAsCrashed);
    RaiseException(EXCEPTION_ACCESS_VIOLATION, 0, 0, nullptr);
  } else if (mode == "sleep" || mode == "sleep-closed") {
    if (mode == "sleep-closed") CloseHandle(GetStdHandle(STD_OUTPUT_HANDLE));
    if (argc > 3) {
      CreateFileA(argv[3], GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                  nullptr);
    }
    Sleep(static_cast<DWORD>(atoi(value)));
  } else if (mode == "flood") {
    Out(std::string(static_cast<size_t>(atoi(value)), 'x'));
    return 4;
  } else if (mode == "stdin") {
    HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
    char buffer[16];
    DWORD got = 99;
    BOOL read = ReadFile(in, buffer, sizeof buffer, &got, nullptr);
    Out("type " + std::to_string(GetFileType(in)) + " read " + std::to_string(read) + " got " +
        std::to_string(got) + "\n");
  } else if ((mode == "spawn" || mode == "spawn-wait") && argc > 3) {
    StartHolder(value, argv[3]);
    Out("started\n");
    if (mode == "spawn-wait") Sleep(static_cast<DWORD>(atoi(value)));
  } else if (mode == "handle") {
    HANDLE handle = reinterpret_cast<HANDLE>(static_cast<intptr_t>(strtoll(value, nullptr, 10)));
    DWORD put = 0;
    WriteFile(handle, "leaked", 6, &put, nullptr);
  }
  return 0;
}
