// EndRun and Fail.
#include "core/run_end.h"

#include "core/host.h"
#include "core/text_file.h"

void EndRun(int code) {
  CloseFile(StandardOutput);
  HostExit(code);
}

void Fail(const char* message) {
  WriteLine(StandardOutput, MakeText(message));
  EndRun(1);
}
