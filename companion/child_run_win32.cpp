// The child runner on Windows: CreateProcess with exactly three handles handed on (standard
// input NUL, standard output a pipe, standard error the companion's), in a job object of its
// own that ends with the companion, the output taken while the child runs, and the whole job
// ended at the time limit and after the child's end.
#include "companion/child_run.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "companion/companion_calls_win32.h"
#include "companion/windows_arguments.h"

namespace {

// Between looks at the pipe while the child runs and writes nothing.
constexpr DWORD kPollMs = 5;
// How long a terminated child may take to be gone.
constexpr DWORD kTerminateWaitMs = 5000;
// The exit code given to a child ended at the time limit (it is never read as its own).
constexpr UINT kTerminatedCode = 0xC000013Au;  // STATUS_CONTROL_C_EXIT, what Ctrl-C gives
// Exit codes from here up are the system's status codes of a crash (0xC0000005 and such).
constexpr DWORD kFirstCrashCode = 0xC0000000u;
// Starts of a child that the system lost while making it, and the pause between them.
constexpr int kStartAttempts = 3;
constexpr DWORD kStartRetryMs = 100;

// The handles the child gets, each inheritable, closed at the end of the run.
struct ChildHandles {
  HANDLE input = INVALID_HANDLE_VALUE;
  HANDLE output = INVALID_HANDLE_VALUE;
  HANDLE error = INVALID_HANDLE_VALUE;
  ~ChildHandles() {
    for (HANDLE h : {input, output, error}) {
      if (h != INVALID_HANDLE_VALUE && h != nullptr) winseam::Close(h);
    }
  }
};

// An inheritable copy of handle; NUL where the companion has none.
HANDLE InheritableCopy(HANDLE handle) {
  HANDLE copy = INVALID_HANDLE_VALUE;
  if (handle != nullptr && handle != INVALID_HANDLE_VALUE &&
      winseam::InheritableCopy(handle, &copy)) {
    return copy;
  }
  return winseam::CreateInheritable("NUL", GENERIC_READ | GENERIC_WRITE);
}

int PrepareHandles(HANDLE pipeWrite, ChildHandles& handles) {
  handles.input = winseam::CreateInheritable("NUL", GENERIC_READ);
  if (handles.input == INVALID_HANDLE_VALUE) return LastWindowsError();
  if (!winseam::InheritableCopy(pipeWrite, &handles.output)) return LastWindowsError();
  handles.error = InheritableCopy(winseam::StdHandle(STD_ERROR_HANDLE));
  if (handles.error == INVALID_HANDLE_VALUE) return LastWindowsError();
  return 0;
}

// Starts the child with the three handles and no other: a handle the companion inherited or
// made inheritable (binkd's session socket) must not reach quorin.
int Start(const std::string& program, const std::vector<std::string>& args, HANDLE pipeWrite,
          PROCESS_INFORMATION* process) {
  ChildHandles handles;
  if (int error = PrepareHandles(pipeWrite, handles); error != 0) return error;
  HANDLE list[] = {handles.input, handles.output, handles.error};
  SIZE_T size = 0;
  InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
  std::vector<char> attributes(size);
  auto* attributeList = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(attributes.data());
  if (!InitializeProcThreadAttributeList(attributeList, 1, 0, &size)) return LastWindowsError();
  int error = 0;
  if (!UpdateProcThreadAttribute(attributeList, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, list,
                                 sizeof list, nullptr, nullptr)) {
    error = LastWindowsError();
  } else {
    STARTUPINFOEXA startup = {};
    startup.StartupInfo.cb = sizeof startup;
    startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
    startup.StartupInfo.hStdInput = handles.input;
    startup.StartupInfo.hStdOutput = handles.output;
    startup.StartupInfo.hStdError = handles.error;
    startup.lpAttributeList = attributeList;
    // ERROR_INTERNAL_ERROR: the system lost the new process while making it, before any of
    // the program ran (Wine does so on a busy machine); no process exists, so it is made again,
    // a few times at most, a moment apart.
    for (int attempt = 1;; ++attempt) {
      std::string line = WindowsCommandLine(program, args);  // CreateProcess may write into it
      if (winseam::StartProcess(line.data(), &startup, process)) break;
      bool lost = GetLastError() == ERROR_INTERNAL_ERROR;
      error = LastWindowsError();
      if (!lost || attempt == kStartAttempts) break;
      error = 0;
      winseam::SleepMs(kStartRetryMs);
    }
  }
  DeleteProcThreadAttributeList(attributeList);
  return error;
}

// A job whose processes all end when its last handle is closed: when the run ends, and also
// when the companion itself is killed, so that no child outlives it.
HANDLE MakeJob() {
  HANDLE job = winseam::MakeJob();
  if (job == nullptr) return nullptr;
  if (!winseam::KillJobOnClose(job)) {
    int error = LastWindowsError();
    winseam::Close(job);
    SetLastError(static_cast<DWORD>(error));
    return nullptr;
  }
  return job;
}

// Puts the suspended child in the job before it runs a single instruction, then lets it run;
// a child that cannot be put there is ended unrun, never left to run outside it.
int RunInJob(HANDLE job, const PROCESS_INFORMATION& process) {
  int error = 0;
  if (!winseam::AssignToJob(job, process.hProcess)) {
    error = LastWindowsError();
  } else if (!winseam::Resume(process.hThread)) {
    error = LastWindowsError();
  }
  if (error != 0) {
    winseam::Terminate(process.hProcess, kTerminatedCode);
    winseam::Wait(process.hProcess, kTerminateWaitMs);
    winseam::Close(process.hProcess);
  }
  winseam::Close(process.hThread);
  return error;
}

void Keep(const char* bytes, DWORD count, ChildRun& run) {
  size_t room = kMaxChildOutput - std::min(kMaxChildOutput, run.output.size());
  run.output.append(bytes, std::min(room, static_cast<size_t>(count)));
}

// Takes what the pipe holds now; false when the child's side is closed.
bool Drain(HANDLE output, ChildRun& run) {
  char buffer[1024];
  for (;;) {
    DWORD available = 0;
    if (!winseam::PeekPipe(output, &available)) return false;
    if (available == 0) return true;
    DWORD got = 0;
    DWORD want = std::min<DWORD>(available, sizeof buffer);
    if (!winseam::Read(output, buffer, want, &got)) return false;
    Keep(buffer, got, run);
  }
}

// Takes the child's output until it ends or the deadline passes; a child that closed its
// output but goes on is still held to the deadline.
void WatchUntilEnd(HANDLE process, HANDLE output, uint64_t deadline, ChildRun& run) {
  bool open = true;
  for (;;) {
    if (open) open = Drain(output, run);
    uint64_t now = winseam::TickMs();
    if (now >= deadline) {
      run.timedOut = true;
      winseam::Terminate(process, kTerminatedCode);
      winseam::Wait(process, kTerminateWaitMs);
      return;
    }
    DWORD wait = open ? kPollMs : static_cast<DWORD>(deadline - now);
    DWORD state = winseam::Wait(process, wait);
    if (state == WAIT_OBJECT_0) {
      if (open) Drain(output, run);  // what it wrote just before its end
      return;
    }
    if (state == WAIT_FAILED) {
      // A child that can no longer be watched is not left to run on.
      run.error = LastWindowsError();
      winseam::Terminate(process, kTerminatedCode);
      winseam::Wait(process, kTerminateWaitMs);
      return;
    }
  }
}

// The child's own exit code; a crash's status code is no exit of its own.
void TakeEnd(HANDLE process, ChildRun& run) {
  DWORD code = 0;
  if (!winseam::ExitCode(process, &code)) {
    run.error = LastWindowsError();
  } else if (code == STILL_ACTIVE) {
    run.error = ERROR_INVALID_HANDLE;  // waited for, yet not ended: nothing to trust
  } else if (code >= kFirstCrashCode) {
    run.signal = static_cast<int>(code);
  } else {
    run.exitCode = static_cast<int>(code);
  }
}

}  // namespace

std::string SignalText(int signal) {
  char text[sizeof "status 0x12345678"];
  snprintf(text, sizeof text, "status 0x%08lX", static_cast<unsigned long>(signal));
  return text;
}

ChildRun RunChild(const std::string& program, const std::vector<std::string>& args, int seconds) {
  ChildRun run;
  HANDLE job = MakeJob();
  if (job == nullptr) {
    run.error = LastWindowsError();
    return run;
  }
  HANDLE read = nullptr;
  HANDLE write = nullptr;
  if (!winseam::MakePipe(&read, &write)) {
    run.error = LastWindowsError();
    winseam::Close(job);
    return run;
  }
  // The limit counts from the start.
  uint64_t deadline = winseam::TickMs() + static_cast<uint64_t>(seconds) * 1000;
  PROCESS_INFORMATION process = {};
  int error = Start(program, args, write, &process);
  winseam::Close(write);
  if (error == 0) error = RunInJob(job, process);
  if (error != 0) {
    winseam::Close(read);
    winseam::Close(job);
    run.error = error;
    return run;
  }
  run.started = true;
  WatchUntilEnd(process.hProcess, read, deadline, run);
  if (run.error == 0 && !run.timedOut) TakeEnd(process.hProcess, run);
  // Whatever the child started ends with it, before its output is let go.
  TerminateJobObject(job, kTerminatedCode);
  winseam::Close(job);
  winseam::Close(read);
  winseam::Close(process.hProcess);
  return run;
}
