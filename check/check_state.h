// CheckState: what the check of a control file remembers while it walks the file once, front to
// back, and the text helpers its finding files share.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "check/finding.h"
#include "check/post_check.h"
#include "companion/log_line.h"  // Text
#include "control/control_observer.h"
#include "control/settings.h"
#include "core/text_file.h"

// Whose needs the check adds to quorin's: quorin's alone, or also the robot's (an ADDRESS line,
// a MAILPATH folder it can write, its own settings), which are errors then and notes otherwise.
enum class CheckFor : uint8_t { kQuorin, kRobot };

struct CheckCounts {
  int64_t errors = 0;
  int64_t warnings = 0;
  int64_t notes = 0;
  int64_t lines = 0;        // as an editor counts them
  int64_t lists = 0;
  int64_t topics = 0;
  int64_t documents = 0;    // topic entries whose document was looked at
  int64_t answerLines = 0;  // lines `quorin F` appends: one per heading
};

struct CheckState {
  FindingSink* sink = nullptr;
  CheckFor purpose = CheckFor::kQuorin;
  SettingsValues values{ShortText{}, ShortText{}, kDefaultAddress, ShortText{}};

  // Where quorin stops: the first settings fault, its line. Nothing that follows from the stop is
  // reported; a later fault is a note, since quorin stops there once the first is mended.
  SettingsError stop = SettingsError::kNone;
  int64_t stopLine = 0;

  // Settings.
  bool settingsComplete = false;
  int64_t settingsEndLine = 0;  // the line that completed them
  int64_t mailPathLine = 0;     // the last MAILPATH and BASEPATH lines read as settings
  int64_t basePathLine = 0;
  int64_t addressLine = 0;
  int64_t headingInSettingsLine = 0;  // the last heading the settings reader passed over
  // A BASEPATH without its closing "/": its line, told at the first document joined to it.
  int64_t baseWithoutEndLine = 0;

  // Catalogue.
  bool inList = false;
  bool listReachable = false;
  std::string listName;
  int64_t listLine = 0;
  int64_t brokenHeadingLine = 0;  // the last heading without "]"
  std::unordered_map<std::string, int64_t> listLines;   // list name: first heading line
  std::unordered_map<std::string, int64_t> topicLines;  // topic of the current list: its line
  // What the documents looked at last held, by path: a catalogue that names one document many
  // times reads it once.
  std::unordered_map<std::string, FileScan> scans;

  // Lines: quorin's lines are numbered as an editor shows them (LF and CR LF end a line; a lone
  // CR, where quorin ends one too, does not).
  int64_t editorLine = 1;    // the line the current one lies on
  bool afterLoneCr = false;  // the current line began after a lone CR
  ShortText beforeLoneCr;    // the text quorin read in front of that CR
  LineEnd firstEnd = LineEnd::kNone;
  int64_t firstEndLine = 0;
  bool mixedEndsReported = false;
  bool doubleCrReported = false;
  LineEnd lastEnd = LineEnd::kNone;

  CheckCounts counts;
  PostCheck post;  // quorin-post's lines

  void Report(int64_t line, Severity severity, const std::string& text);
  // An error when the robot's needs are checked, else a note.
  Severity RobotNeed() const {
    return purpose == CheckFor::kRobot ? Severity::kError : Severity::kNote;
  }
};

// A text for a report, in double quotes; control characters as \t or \xNN.
std::string Quote(const ShortText& text);
std::string Quote(const std::string& text);
std::string LineName(int64_t number);  // "line 7"
// The line without its leading blanks, upper-cased, as quorin matches keys.
ShortText KeyForm(const ShortText& line);
// The line without its leading blanks, in its written case.
ShortText Stripped(const ShortText& text);
bool HasNonAscii(const ShortText& text);
