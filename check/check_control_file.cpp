// The check's walk: quorin's settings reader, then its heading search over the rest of the file,
// each with an observer that numbers the lines as an editor does and passes each one to the
// finding files.
#include "check/check_control_file.h"

#include "check/catalogue_findings.h"
#include "check/file_findings.h"
#include "check/post_findings.h"
#include "check/settings_findings.h"
#include "companion/control_file_reader.h"
#include "companion/program_path.h"
#include "control/catalogue.h"
#include "control/settings.h"
#include "core/host.h"
#include "core/text_file.h"

namespace {

class Walker final : public ControlObserver {
 public:
  explicit Walker(CheckState& state) : state_(state) {}
  void OnLine(const ControlLine& line, const ControlLineReading& reading) override {
    ControlLine seen = line;
    seen.number = state_.editorLine;
    FileFindingsForLine(state_, seen, reading);
    if (reading.region == ControlRegion::kSettings) {
      SettingsFindingsForLine(state_, seen, reading);
    } else if (state_.stop == SettingsError::kNone) {
      CatalogueFindingsForLine(state_, seen, reading);
    } else {
      // quorin stops before any request reaches the catalogue: only counted.
      state_.counts.lists += reading.kind == ControlLineKind::kHeading;
      state_.counts.answerLines += reading.kind == ControlLineKind::kHeading;
      state_.counts.topics += reading.kind == ControlLineKind::kTopic;
    }
    PostFindingsForLine(state_, seen, reading);
    FileLineDone(state_, line);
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

// The settings as quorin reads them. After a fault quorin would stop at, the reading goes on as
// if the line had been blank, to find where quorin would stop next once it is mended.
void ReadAllSettings(TextFile& file, CheckState& state, Walker& walker) {
  for (;;) {
    NodeAddress before = state.values.Address;
    SettingsError error = ReadSettingsFrom(file, state.values, &walker);
    if (error == SettingsError::kNone || error == SettingsError::kLostRead ||
        error == SettingsError::kMissingParameters) {
      return;
    }
    if (error == SettingsError::kInvalidAddress) state.values.Address = before;
  }
}

}  // namespace

CheckSummary CheckControlFile(const std::string& path, CheckFor purpose, FindingSink& sink,
                              CheckReach reach) {
  CheckSummary summary;
  if (path.empty() || path.size() > kShortTextMax) {
    summary.outcome = CheckOutcome::kCannotOpen;
    summary.nameTooLong = true;
    return summary;
  }
  // The companions' one buffer for the control file: a companion reads its settings with it next.
  TextFile& file = ControlFileReader();
  if (int status = OpenRead(file, MakeText(path.data(), path.size())); status != 0) {
    summary.outcome = CheckOutcome::kCannotOpen;
    summary.openError = status;
    return summary;
  }
  CheckState state;
  state.sink = &sink;
  state.purpose = purpose;
  Walker walker(state);
  ReadAllSettings(file, state, walker);
  bool whole = reach == CheckReach::kWholeFile;
  while (whole && !AtEnd(file)) NextListHeadingFrom(file, &walker);
  if (TakePendingFailure() != 0) {
    summary.outcome = CheckOutcome::kLostRead;
  } else {
    SettingsFindingsAtEnd(state);
    if (whole) {
      CatalogueFindingsAtEnd(state);
      PostFindingsAtEnd(state);
      FileFindingsAtEnd(state, file);
      // A failure in looking behind a character 26 at the end changes no finding.
      TakePendingFailure();
    }
  }
  summary.settingsError = state.stop;
  summary.counts = state.counts;
  CloseFile(file);
  return summary;
}

CheckSummary CheckControlFile(const std::string& path, CheckFor purpose,
                              std::vector<Finding>* findings) {
  Collector collector(findings);
  return CheckControlFile(path, purpose, collector);
}

bool QuorinControlFileIn(const std::string& folder, std::string* name) {
  *name = folder + "quorin.Ctl";
  if (folder.size() + std::char_traits<char>::length("quorin") > kShortTextMax) return false;
  std::string opened =
      Text(ControlFileName(Join(MakeText(folder.data(), folder.size()), MakeText("quorin"))));
  // A name quorin would have to cut names no file for it.
  if (opened.find('\0') != std::string::npos) return false;
  *name = opened;
  return true;
}

bool QuorinControlFileBesideMe(std::string* name) {
  // The checker's own path is not held to quorin's 255 characters: its folder may be longer
  // than quorin could use, which is what the caller reports then.
  std::string path = ProgramPath();
  size_t end = path.find_last_of(kHostSlashEndsFolder ? "/\\:" : "\\:");
  if (!QuorinControlFileIn(end == std::string::npos ? "" : path.substr(0, end + 1), name)) {
    return false;
  }
  // Installed, that file is a link to the operator's file, the one to edit and to name.
  *name = Text(FileBehind(MakeText(name->data(), name->size())));
  return true;
}
