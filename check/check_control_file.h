// CheckControlFile: the check of a control file, read once with the readers quorin itself uses;
// each finding says what quorin does with a line. quorin-check prints it; the robot refuses to
// start on a file with errors.
#pragma once

#include <string>
#include <vector>

#include "check/check_state.h"
#include "check/finding.h"

enum class CheckOutcome {
  kChecked,     // read to its end; the findings say the rest
  kCannotOpen,  // the file did not open (openError says why)
  kLostRead,    // a read failed after the open: what was found is incomplete
};

struct CheckSummary {
  CheckOutcome outcome = CheckOutcome::kChecked;
  int openError = 0;
  bool nameTooLong = false;  // over 255 characters: quorin could not hold the name either
  // The message quorin would stop with, or kNone when it would answer.
  SettingsError settingsError = SettingsError::kNone;
  CheckCounts counts;
};

// How much of the file is checked: all of it (quorin-check), or what a companion's start needs,
// the settings as quorin reads them, where every fault that stops quorin or a companion lies.
// The catalogue and its documents cost in proportion to their size and stop no run: a document
// that is not there is answered as quorin answers it, and quorin-check reports it.
enum class CheckReach { kWholeFile, kSettings };

CheckSummary CheckControlFile(const std::string& path, CheckFor purpose, FindingSink& sink,
                              CheckReach reach = CheckReach::kWholeFile);
// The same, keeping the findings.
CheckSummary CheckControlFile(const std::string& path, CheckFor purpose,
                              std::vector<Finding>* findings);

// The control file that the quorin in the given folder reads (its folder and "quorin", by
// quorin's own rule) into name; folder ends with its separator. False when that name is longer
// than 255 characters, which quorin does not open: name then holds it whole.
bool QuorinControlFileIn(const std::string& folder, std::string* name);
// The same for the quorin beside the running program; where that name is a link, the file it
// leads to, which is the one to edit.
bool QuorinControlFileBesideMe(std::string* name);
