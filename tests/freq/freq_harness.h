// quorin-freq's end-to-end harness: a fresh folder with copies of the real quorin and
// quorin-freq, quorin's control file beside them, a session file and a request list as binkd
// leaves them, and runs of quorin-freq with its log, exit code and the files it wrote.
#pragma once

#include <string>
#include <vector>

#include "tests/common/companion_box.h"

using FreqResult = CompanionResult;
using FreqRunOptions = CompanionRunOptions;

class FreqBox : public CompanionBox {
 public:
  // A folder under /tmp with copies of quorin and quorin-freq (or `freqBinary`); the runs'
  // TMPDIR is its tmp/ folder.
  explicit FreqBox(const char* freqBinary = nullptr);

  // quorin.Ctl: the extra settings, MAILPATH and BASEPATH, then a small catalogue.
  void WriteControl(const std::vector<std::string>& extraSettings = {}) const;
  // The request list in.req and the session file in.srf naming it and out.rsp, as binkd
  // writes them.
  void Request(const std::string& requestList) const;

  FreqResult Run(std::vector<std::string> args = {}, const FreqRunOptions& options = {}) const;

  // The response list's paths, in order, after their "-".
  std::vector<std::string> Listed() const;
  // The names the listed files are sent under (their base names), in order.
  std::vector<std::string> SentNames() const;
  // Every file and folder under the box but tmp/, with its size, sorted.
  std::vector<std::string> Tree() const;
  // The entries of tmp/, sorted.
  std::vector<std::string> TemporaryFolders() const;
};

// A stand-in for quorin at box/name, with a copy of quorin's control file beside it.
void WriteStandIn(const FreqBox& box, const std::string& name, const std::string& script);
