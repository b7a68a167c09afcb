// CheckControlFile: the settings reader, then the heading search over the rest of the file,
// each with an observer that passes every line to the finding files.
#include "check/check_control_file.h"

#include "check/catalogue_findings.h"
#include "check/file_findings.h"
#include "check/settings_findings.h"
#include "control/catalogue.h"
#include "control/settings.h"
#include "core/command_line.h"
#include "core/text_file.h"

namespace {

// Runs quorin's own readers over a control file and passes the lines they report to the finding
// functions. CheckControlFile opens the file, reads the settings until they are complete or cannot
// be, searches headings to the end, and then asks for the findings that need the whole file.
// Walker carries the CheckState through both readers and chooses the finding function by region.
// PendingFailure is shared with the rest of the program, so it is set aside during the check and
// put back afterwards.
class Walker final : public ControlObserver {
 public:
  explicit Walker(CheckState& state) : state_(state) {}
  void OnLine(const ControlLine& line, const ControlLineReading& reading) override {
    FileFindingsForLine(state_, line, reading);
    if (reading.region == ControlRegion::kSettings) {
      SettingsFindingsForLine(state_, line, reading);
    } else {
      CatalogueFindingsForLine(state_, line, reading);
    }
  }

 private:
  CheckState& state_;
};

// Takes a null vector as well: the findings are then dropped and the caller gets just the summary.
class Collector final : public FindingSink {
 public:
  explicit Collector(std::vector<Finding>* findings) : findings_(findings) {}
  void Add(const Finding& finding) override {
    if (findings_ != nullptr) findings_->push_back(finding);
  }

 private:
  std::vector<Finding>* findings_;
};

// One file variable serves all calls, so two checks must not run at the same time.
TextFile g_control;

// The settings as quorin reads them; after a fault quorin would stop at, the reading goes on
// as if the line had been right, so that one run finds every fault.
void ReadAllSettings(CheckState& state, Walker& walker) {
  // Each pass goes on from where the last one stopped in g_control. Missing parameters must end
  // the loop, since another pass could not find them either.
  for (;;) {
    NodeAddress before = state.values.Address;
    SettingsError error = ReadSettingsFrom(g_control, state.values, &walker);
    if (error == SettingsError::kNone || error == SettingsError::kLostRead) return;
    if (state.firstSettingsError == SettingsError::kNone) state.firstSettingsError = error;
    if (error == SettingsError::kMissingParameters) return;
    // A refused address must not stay in the values, so the one from before this pass is restored.
    if (error == SettingsError::kInvalidAddress) state.values.Address = before;
  }
}

}  // namespace

CheckSummary CheckControlFile(const std::string& path, FindingSink& sink) {
  CheckSummary summary;
  int pending = PendingFailure;
  // Cleared so that a failure from before this call is not taken for a lost read of this file.
  PendingFailure = 0;
  if (path.empty() || path.size() > kShortTextMax) {
    summary.outcome = CheckOutcome::kCannotOpen;
    summary.nameTooLong = true;
  } else if (int status = OpenRead(g_control, MakeText(path.data(), path.size())); status != 0) {
    summary.outcome = CheckOutcome::kCannotOpen;
    summary.openError = status;
  } else {
    CheckState state;
    state.sink = &sink;
    Walker walker(state);
    ReadAllSettings(state, walker);
    while (PendingFailure == 0 && !AtEnd(g_control)) NextListHeadingFrom(g_control, &walker);
    // After a lost read the findings at the end are left out: what seems to be missing may stand
    // in the part that was not read.
    if (PendingFailure != 0) {
      summary.outcome = CheckOutcome::kLostRead;
    } else {
      SettingsFindingsAtEnd(state);
      CatalogueFindingsAtEnd(state);
      FileFindingsAtEnd(state, g_control);
    }
    // Settings that never completed must not be summed up as a working file. A lost read is
    // excepted, because the unread rest might have completed them.
    if (state.firstSettingsError == SettingsError::kNone && !state.settingsComplete &&
        summary.outcome == CheckOutcome::kChecked) {
      state.firstSettingsError = SettingsError::kMissingParameters;
    }
    summary.settingsError = state.firstSettingsError;
    summary.counts = state.counts;
    CloseFile(g_control);
  }
  PendingFailure = pending;
  return summary;
}

CheckSummary CheckControlFile(const std::string& path, std::vector<Finding>* findings) {
  Collector collector(findings);
  return CheckControlFile(path, collector);
}

std::string QuorinControlFileIn(const std::string& folder) {
  ShortText quorin = Join(MakeText(folder.data(), folder.size()), MakeText("quorin"));
  ShortText name = ControlFileName(quorin);
  return Text(name);
}

std::string QuorinControlFileBesideMe() {
  // The running program's own name is dropped and its folder kept: "/usr/bin/quorin-check" leads
  // to the control file of "/usr/bin/quorin".
  PathParts parts = SplitPath(ProgramPath());
  std::string beside = QuorinControlFileIn(Text(parts.folder));
  return Text(FileBehind(MakeText(beside.data(), beside.size())));
}
