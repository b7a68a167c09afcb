// Fuzz target: quorin-check's CheckControlFile over an arbitrary control file, on the in-memory
// host, against quorin's own reading of the same bytes.
//
// Checked after each run: the findings come in line order, each within the file (or on the line
// after its last, for a character 26 there); the summary's counts are the findings' counts; the
// message it says quorin stops with is the one ReadSettingsFrom gives; and when the settings are
// complete, its count of F's answer lines is the number of headings NextListHeading finds.
//
// Input: byte 0 flags (1: every unknown name opens as a document; 2: reads come in chunks of
// byte 1's size); the control file.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "check/check_control_file.h"
#include "control/catalogue.h"
#include "control/settings.h"
#include "core/text_file.h"
#include "fuzz/memory_host.h"

namespace {

const char* const kControl = "/q/quorin.Ctl";

void Check(bool ok, const char* what) {
  if (ok) return;
  fprintf(stderr, "property failed: %s\n", what);
  abort();
}

class Recorder final : public FindingSink {
 public:
  void Add(const Finding& finding) override { findings.push_back(finding); }
  std::vector<Finding> findings;
};

// quorin's reading: the message it stops with, and the headings F writes.
SettingsError QuorinReading(int64_t* headings) {
  TextFile file;
  SettingsValues values{ShortText{}, ShortText{}, kDefaultAddress, ShortText{}};
  Check(OpenRead(file, MakeText(kControl)) == 0, "the control file opens");
  SettingsError error = ReadSettingsFrom(file, values, nullptr);
  *headings = 0;
  if (error == SettingsError::kNone) {
    while (!AtEnd(file)) {
      NextListHeadingFrom(file, nullptr);
      if (DisplayLine.length > 0) ++*headings;
    }
  }
  CloseFile(file);
  return error;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  std::string control(reinterpret_cast<const char*>(data) + 2, size - 2);
  MemoryHostConfig config;
  config.openUnknown = (data[0] & 1) != 0;
  config.fallbackDocument = control;
  if (data[0] & 2) config.readChunks.assign(1, data[1]);
  MemoryHostReset(config);
  MemoryHostPut(kControl, control);
  PendingFailure = 0;

  Recorder recorder;
  CheckSummary summary = CheckControlFile(kControl, CheckFor::kQuorin, recorder);
  Check(summary.outcome == CheckOutcome::kChecked, "a file held in memory is read to its end");
  Check(MemoryHostOpenCount() == 0, "every file the check opened is closed");
  int64_t errors = 0, warnings = 0, notes = 0, last = 1;
  for (const Finding& f : recorder.findings) {
    Check(f.line >= last, "findings come in line order");
    Check(f.line >= 1 && f.line <= summary.counts.lines + 1, "a finding lies within the file");
    Check(!f.text.empty(), "a finding says something");
    last = f.line;
    errors += f.severity == Severity::kError;
    warnings += f.severity == Severity::kWarning;
    notes += f.severity == Severity::kNote;
  }
  Check(errors == summary.counts.errors && warnings == summary.counts.warnings &&
            notes == summary.counts.notes,
        "the summary counts the findings");

  int64_t headings = 0;
  SettingsError quorin = QuorinReading(&headings);
  Check(summary.settingsError == quorin, "the check names the message quorin stops with");
  if (quorin != SettingsError::kNone) {
    Check(errors > 0, "a file quorin stops on has an error");
  } else {
    Check(summary.counts.answerLines == headings, "F's answer lines are the headings quorin finds");
  }
  Check(MemoryHostOpenCount() == 0, "quorin's reading closed its file");
  return 0;
}
