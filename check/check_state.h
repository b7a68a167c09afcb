// CheckState: what quorin-check remembers while it walks a control file once, front to back,
// and the helpers the finding files share.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "check/finding.h"
#include "companion/log_line.h"  // Text
#include "control/control_observer.h"
#include "control/settings.h"

struct CheckCounts {
  int64_t errors = 0;
  int64_t warnings = 0;
  int64_t notes = 0;
  int64_t lines = 0;
  int64_t lists = 0;
  int64_t topics = 0;
  int64_t documents = 0;    // topic entries whose document was looked at
  int64_t answerLines = 0;  // lines `quorin F` appends: one per heading
};

// What was found about one document; remembered for the names seen last.
struct DocumentVerdict {
  bool opens = false;
  int openError = 0;
  int64_t size = 0;
  int64_t endMark = -1;  // offset of a character 26 that has data after it
  bool readFailed = false;
};

struct CheckState {
  FindingSink* sink = nullptr;
  SettingsValues values{ShortText{}, ShortText{}, kDefaultAddress, ShortText{}};
  SettingsError firstSettingsError = SettingsError::kNone;

  // Settings.
  bool settingsComplete = false;
  int64_t settingsEndLine = 0;  // the line that completed them
  int64_t mailPathLine = 0;     // the last MAILPATH and BASEPATH lines read as settings
  int64_t basePathLine = 0;
  int64_t addressLine = 0;
  // BASEPATH is relative, "=" or a folder that is not there: the findings about it say what
  // happens to every document, so the documents are not looked at one by one.
  bool documentsUnchecked = false;

  // Catalogue.
  bool inList = false;
  std::string listName;
  int64_t listLine = 0;
  int64_t brokenHeadingLine = 0;  // the broken heading that ended the last list
  bool headingSeen = false;
  std::unordered_map<std::string, int64_t> listLines;   // list name: first heading line
  std::unordered_map<std::string, int64_t> topicLines;  // topic of the current list: its line
  std::unordered_map<std::string, DocumentVerdict> documents;

  // The file.
  LineEnd firstEnd = LineEnd::kNone;
  int64_t firstEndLine = 0;
  bool mixedEndsReported = false;
  LineEnd lastEnd = LineEnd::kNone;

  CheckCounts counts;

  void Report(int64_t line, Severity severity, const std::string& text);
};

// A text for a report, in double quotes; control characters as \t or \xNN.
std::string Quote(const ShortText& text);
std::string Quote(const std::string& text);
// The line without its leading blanks, upper-cased, as quorin matches keys.
ShortText KeyForm(const ShortText& line);
bool HasNonAscii(const ShortText& text);
