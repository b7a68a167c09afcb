// CheckControlFile: reads a control file once, with the readers quorin itself uses, and hands
// each finding to a sink in line order. The robot calls it before it starts.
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

CheckSummary CheckControlFile(const std::string& path, FindingSink& sink);
// The same, keeping the findings.
CheckSummary CheckControlFile(const std::string& path, std::vector<Finding>* findings);

// The control file that the quorin in the given folder reads (its folder and "quorin", by
// quorin's own rule). folder ends with its separator.
std::string QuorinControlFileIn(const std::string& folder);
// The control file of the quorin beside the running program; where that is a link, the file it
// leads to, which is the one to edit.
std::string QuorinControlFileBesideMe();
