// A child for the tests of the companions' child runner on Windows: it shows what it was given
// (its words, its standard input, a handle of its parent) and ends as it is told.
//
//   child_probe args WORD...       each word read back by the C runtime, one a line
//   child_probe exit N             exits with code N
//   child_probe crash              dies of an access violation
//   child_probe sleep MS           sleeps, with its output open or (sleep-closed) closed
//   child_probe flood N            writes N bytes, then exits with code 4
//   child_probe stdin              the type of its standard input and what it reads there
//   child_probe handle H           writes "leaked" to the handle H of its parent's pipe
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

}  // namespace

int main(int argc, char** argv) {
  std::string mode = argc > 1 ? argv[1] : "";
  const char* value = argc > 2 ? argv[2] : "0";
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
  } else if (mode == "handle") {
    HANDLE handle = reinterpret_cast<HANDLE>(static_cast<intptr_t>(strtoll(value, nullptr, 10)));
    DWORD put = 0;
    WriteFile(handle, "leaked", 6, &put, nullptr);
  }
  return 0;
}
