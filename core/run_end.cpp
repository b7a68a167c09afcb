// How a run ends: standard output written out and closed, then the exit; a fatal error as one
// line first.
#include "core/run_end.h"

#include "core/host.h"
#include "core/text_file.h"

void EndRun(int code) {
  CloseFile(StandardOutput);
  HostExit(code);
}

void Fail(const char* message) {
  // After a lost read the message would name the wrong cause ("Missing parameters" for a
  // control file that could not be read), and the pending failure would swallow it.
  if (TransferFailed) {
    PendingFailure = 0;
    message = "I/O error";
  }
  WriteLine(StandardOutput, MakeText(message));
  EndRun(1);
}
