// The settings region, line by line, as quorin's settings reader takes it.
#include "check/settings_findings.h"

#include <string_view>

#include "check/check_host.h"
#include "companion/answer_folder.h"
#include "companion/mail_folder_name.h"
#include "companion/setting_keys.h"

namespace {

constexpr int kAddressKeyLength = 7;  // "ADDRESS"
constexpr int kPathKeyLength = 8;     // "MAILPATH", "BASEPATH"

// Judges the lines read while the settings are still incomplete, and at the end names the paths
// that never came. SettingsFindingsForLine sends a line to the address, path or other check, and
// then records where the settings ended, which the catalogue findings rely on. The path check
// compares the value quorin took with the line as written, to show what was dropped or ignored. It
// also decides through documentsUnchecked whether documents are looked at later, so lines must
// come in file order.
const char* KeyName(ControlLineKind kind) {
  switch (kind) {
    case ControlLineKind::kAddress: return "ADDRESS";
    case ControlLineKind::kMailPath: return "MAILPATH";
    default: return "BASEPATH";
  }
}

// What follows the key and the one character after it, without its leading blanks, in the case
// the line writes it.
ShortText WrittenValue(const ControlLine& line, int keyLength) {
  ShortText rest = Stripped(line.text);
  RemoveText(rest, 1, keyLength + 1);
  StripLeadingBlanks(rest);
  return rest;
}

// A fault quorin stops at: the first is an error; a later one a note, since quorin reaches it
// only once the first is mended. True for the first.
bool Stop(CheckState& state, const ControlLine& line, SettingsError error, const std::string& why) {
  std::string message = std::string("quorin stops with \"") + SettingsErrorMessage(error) + "\"";
  if (state.stop != SettingsError::kNone) {
    state.Report(line.number, Severity::kNote,
                 why + "; once " + LineName(state.stopLine) + " is mended, " + message +
                     " here");
    return false;
  }
  state.stop = error;
  state.stopLine = line.number;
  state.Report(line.number, Severity::kError, why + "; " + message);
  return true;
}

// The character that quorin drops after the key: a blank, a tab or "=" are meant as that.
void DroppedCharacter(CheckState& state, const ControlLine& line, const char* key,
                      const ShortText& value, Severity severity) {
  ShortText written = Stripped(line.text);
  int keyLength = static_cast<int>(std::char_traits<char>::length(key));
  if (written.length <= keyLength) return;
  char dropped = written.chars[keyLength];
  if (IsBlank(dropped) || dropped == '=' || dropped == ':') return;
  state.Report(line.number, severity,
               std::string("quorin drops the one character after ") + key + ", " +
                   Quote(std::string(1, dropped)) + ", whatever it is: the value is " +
                   Quote(value) + "; put a blank after the key");
}

std::string AddressRefusal(const ControlLineReading& r, const ShortText& written) {
  const FullNodeAddress& a = r.address;
  std::string why = AddressFaultText(a.fault);
  if (a.fault == AddressFault::kZoneZero && !(a.pieceStart > 0)) {
    ShortText zone = SubText(written, 1, FindChar(':', written) - 1);
    StripLeadingBlanks(zone);
    if (!(zone.length == 1 && zone.chars[0] == '0')) {
      why = "the zone " + Text(zone) + " is stored as 0 (only its low 16 bits are kept)";
    }
  }
  if (a.pieceStart > 0) why += " (" + Quote(SubText(written, a.pieceStart, a.pieceLength)) + ")";
  if (a.fault == AddressFault::kBadNode && !a.hasDomain && FindChar(';', r.value) > 0) {
    why += "; a comment after an address is part of it unless an \"@domain\" comes first";
  } else if (a.fault == AddressFault::kBadNode && a.hasDomain) {
    why += "; a \".\" after the \"@\" is taken as the point's when the address has none";
  }
  return "ADDRESS " + Quote(written) + " is refused: " + why;
}

void AddressLine(CheckState& state, const ControlLine& line, const ControlLineReading& r) {
  ShortText written = WrittenValue(line, kAddressKeyLength);
  if (r.error != SettingsError::kNone) {
    bool empty = r.value.length == 0 || r.value.chars[0] == ';';
    Stop(state, line, r.error, empty ? "ADDRESS has no value" : AddressRefusal(r, written));
    return;
  }
  if (state.stop != SettingsError::kNone) return;
  DroppedCharacter(state, line, "ADDRESS", written, Severity::kNote);
  if (state.addressLine > 0) {
    state.Report(line.number, Severity::kNote,
                 "a second ADDRESS line before the settings are complete replaces the one of " +
                     LineName(state.addressLine));
  }
  state.addressLine = line.number;
}

// BASEPATH: every document's path begins with it.
void CheckBaseFolder(CheckState& state, const ControlLine& line, const std::string& path) {
  // Told with the first document's name, which shows what quorin really opens.
  bool withoutEnd = !EndsFolder(path.back()) && path.back() != '\\';
  state.baseWithoutEndLine = withoutEnd ? line.number : 0;
  if (!IsFullPath(path)) {
    state.Report(line.number, Severity::kError,
                 "BASEPATH " + Quote(path) + " is relative: quorin looks for the documents from "
                 "the working folder of whoever runs it (the robot, a mailer), so a request run "
                 "from another folder is answered with \"* Lost in Space\"; write an absolute "
                 "path (the documents are checked from this folder)");
    return;
  }
  // A document's name is joined to BASEPATH as written, so its folder ends where the last
  // character that ends a folder stands.
  size_t end = path.size();
  while (end > 0 && !EndsFolder(path[end - 1])) --end;
  std::string folder = path.substr(0, end);
  FolderState found = LookUpFolder(folder);
  if (found == FolderState::kFolder || found == FolderState::kUnknown) return;
  state.Report(line.number, Severity::kError,
               "the document folder " + Quote(folder) +
                   (found == FolderState::kNotAFolder ? " is not a folder" : " does not exist") +
                   ": every document is answered with \"* Lost in Space\"");
}

// Why the robot cannot create files in a folder (path ends with "/"), or "" when it can.
std::string WhyNotWritable(const std::string& folder) {
  switch (LookUpFolder(folder)) {
    case FolderState::kFolder:
      return FolderWritable(folder) ? "" : " cannot be written by this user";
    case FolderState::kNotAFolder: return " is not a folder";
    case FolderState::kMissing: return " does not exist";
    case FolderState::kUnknown: return " cannot be looked up";
  }
  return "";
}

// MAILPATH: quorin never reads it; the robot lists and writes that folder.
void CheckMailFolder(CheckState& state, const ControlLine& line, const std::string& path) {
  std::string written = EndsFolder(path.back()) ? path : path + kFolderEnd;
  std::string folder = MailFolderOnDisk(written);
  if (folder != written) {
    state.Report(line.number, Severity::kNote,
                 "the mail folder " + Quote(written) + " is " + Quote(folder) +
                     " in another letter case: quorin-robot answers the netmail there");
  }
  Severity need = state.RobotNeed();
  std::string why = WhyNotWritable(folder);
  if (!why.empty()) {
    state.Report(line.number, need,
                 "the mail folder " + Quote(folder) + why +
                     ": quorin never reads it, but quorin-robot cannot answer its netmail");
  }
  // The robot names quorin's answer file, under a folder of its own, on quorin's command line.
  if (AnswerFolder answers = FindAnswerFolder(kRobotAnswerRoom); !answers.why.empty()) {
    state.Report(line.number, need, "quorin-robot cannot give quorin an answer file: " +
                                        answers.why);
  }
  if (!IsFullPath(path)) {
    state.Report(line.number, Severity::kNote,
                 "MAILPATH " + Quote(path) + " is relative: quorin-robot takes it from its "
                 "working folder; write an absolute path");
  }
}

// "BASEPATH = /x/" or "MAILPATH :/x/": the "=" is part of the value.
bool SeparatorInValue(CheckState& state, const ControlLine& line, const ControlLineReading& r,
                      const ShortText& rest) {
  char first = r.value.chars[0];
  if (first != '=' && first != ':') return false;
  bool isBase = r.kind == ControlLineKind::kBasePath;
  const char* key = KeyName(r.kind);
  ShortText ignored = SubText(rest, r.value.length + 1, rest.length - r.value.length);
  StripLeadingBlanks(ignored);
  bool after = ignored.length > 0 && ignored.chars[0] != ';';
  std::string meant = r.value.length > 1 ? Text(SubText(r.value, 2, r.value.length - 1))
                      : after           ? Text(PathValuePiece(ignored))
                                        : std::string();
  std::string advice = meant.empty() ? "; write the folder right after the key and a blank"
                                     : "; write " + Quote(std::string(key) + " " + meant);
  std::string text = std::string("the value of ") + key + " is " + Quote(r.value) +
                     (after ? " (" + Quote(ignored) + " after the blank is ignored)" : "") +
                     ": quorin drops only the one character after the key, so the " +
                     Quote(std::string(1, first)) + " is part of the value";
  if (isBase) {
    state.Report(line.number, Severity::kError,
                 text + " and every document is answered with \"* Lost in Space\"" + advice);
  } else {
    state.Report(line.number, state.RobotNeed(),
                 text + " (quorin never reads it; quorin-robot looks for that folder)" + advice);
  }
  return true;
}

void PathLine(CheckState& state, const ControlLine& line, const ControlLineReading& r) {
  bool isBase = r.kind == ControlLineKind::kBasePath;
  const char* key = KeyName(r.kind);
  if (r.error != SettingsError::kNone) {
    Stop(state, line, r.error, std::string(key) + " has no value");
    return;
  }
  if (state.stop != SettingsError::kNone) return;
  ShortText& setting = isBase ? state.values.BasePath : state.values.MailPath;
  int64_t& lastLine = isBase ? state.basePathLine : state.mailPathLine;
  // What changes a document's path is a warning; what only the robot reads, a note.
  Severity changes = isBase ? Severity::kWarning : Severity::kNote;
  ShortText rest = WrittenValue(line, kPathKeyLength);
  DroppedCharacter(state, line, key, r.value, changes);
  if (lastLine > 0) {
    state.Report(line.number, changes,
                 std::string("a second ") + key + " line before the settings are complete is "
                 "added to the value of " + LineName(lastLine) + ": " + key + " is now " +
                 Quote(setting));
  }
  lastLine = line.number;
  if (SeparatorInValue(state, line, r, rest)) return;
  ShortText ignored = SubText(rest, r.value.length + 1, rest.length - r.value.length);
  StripLeadingBlanks(ignored);
  if (ignored.length > 0 && ignored.chars[0] != ';') {
    state.Report(line.number, changes,
                 std::string("the value of ") + key + " ends at the first blank: it is " +
                     Quote(r.value) + ", and " + Quote(ignored) + " is ignored");
  }
  if (isBase) {
    CheckBaseFolder(state, line, Text(setting));
  } else {
    CheckMailFolder(state, line, Text(setting));
  }
}

// TOSSERLOCK: the robot creates the tosser's busy file in that folder, as the user it runs as;
// where it cannot, it answers no request.
void CheckBusyFolder(CheckState& state, const ControlLine& line, std::string_view busyFile) {
  size_t end = busyFile.size();
  while (end > 0 && !EndsFolder(busyFile[end - 1])) --end;
  std::string folder(busyFile.substr(0, end));
  std::string why = WhyNotWritable(folder);
  if (why.empty()) return;
  state.Report(line.number, state.RobotNeed(),
               "the folder " + Quote(folder) + " of TOSSERLOCK" + why +
                   ": quorin-robot cannot create the tosser's busy file there, and answers no "
                   "request");
}

// A robot setting among the settings: the robot's own rule for its value, so the check and the
// robot never disagree. A ";" there is no comment: the value is the rest of the line.
void RobotLine(CheckState& state, const ControlLine& line, CompanionSettingKey key,
               const ShortText& value) {
  std::string_view v(value.chars, static_cast<size_t>(value.length));
  std::string_view taken = TrimmedCompanionValue(v);
  bool comment = taken.find(';') != std::string_view::npos;
  const char* name = kCompanionSettingKeys[static_cast<int>(key)];
  size_t count = 0;
  if (const char* fault = CompanionSettingFault(key, v, &count)) {
    state.Report(line.number, state.RobotNeed(),
                 std::string(fault) + ": " + SettingProgram(key) +
                     " does not start on this file" +
                     (comment ? "; a \";\" here is part of the value, so put a comment on a "
                                "line of its own"
                              : ""));
  } else if (comment && key == CompanionSettingKey::kRobotName) {
    // No request is written to a name with the comment in it: the robot would answer nothing.
    state.Report(line.number, state.RobotNeed(),
                 "the robot's name is " + Quote(std::string(taken)) +
                     ": a \";\" on a ROBOTNAME line is part of the name, not a comment, so no "
                     "request is written to it and quorin-robot answers none; put a comment on "
                     "a line of its own");
  } else if (comment) {
    Severity changes = state.purpose == CheckFor::kRobot ? Severity::kWarning : Severity::kNote;
    state.Report(line.number, changes,
                 std::string("the value of ") + name + " is " + Quote(std::string(taken)) +
                     ": a \";\" on a robot setting's line is part of its value, not a "
                     "comment; put a comment on a line of its own");
  }
  if (key == CompanionSettingKey::kTosserLock && CompanionSettingFault(key, v, nullptr) == nullptr) {
    CheckBusyFolder(state, line, taken);
  }
}

void OtherLine(CheckState& state, const ControlLine& line) {
  ShortText stripped = Stripped(line.text);
  ShortText robotValue;
  CompanionSettingKey robot = FindCompanionSettingKey(line.text, &robotValue);
  if (robot != CompanionSettingKey::kNone) {
    RobotLine(state, line, robot, robotValue);
    return;
  }
  if (state.stop != SettingsError::kNone) return;
  if (stripped.length > 0 && stripped.chars[0] == '[' && FindChar(']', stripped) > 0) {
    state.headingInSettingsLine = line.number;
    state.Report(line.number, Severity::kWarning,
                 "a heading before the settings are complete: the settings reader passes over "
                 "it, so no request reaches this list; complete MAILPATH and BASEPATH first");
    return;
  }
  // A key with other text in front of it ("# BASEPATH ...") is no settings line. A byte-order
  // mark in front of it has a finding of its own.
  ShortText key = KeyForm(line.text);
  bool mark = key.length >= 3 && key.chars[0] == '\xEF' && key.chars[1] == '\xBB' &&
              key.chars[2] == '\xBF';
  for (const char* name : {"ADDRESS", "MAILPATH", "BASEPATH"}) {
    int at = FindText(MakeText(name), key);
    if (at > 1 && !mark) {
      state.Report(line.number, Severity::kWarning,
                   std::string("this line holds ") + name + " after other text: quorin "
                   "passes over it, since a key must come first on its line (only \";\" "
                   "marks a comment)");
      return;
    }
  }
}

void SettingsComplete(CheckState& state, const ControlLine& line) {
  state.settingsComplete = true;
  state.settingsEndLine = line.number;
  if (state.stop != SettingsError::kNone || state.addressLine > 0) return;
  state.Report(line.number, state.RobotNeed(),
               "the settings end here without an ADDRESS line: quorin takes 2:0/0, but "
               "quorin-robot must know whose netmail it answers and does not start");
}

}  // namespace

void SettingsFindingsForLine(CheckState& state, const ControlLine& line,
                             const ControlLineReading& reading) {
  switch (reading.kind) {
    case ControlLineKind::kAddress: AddressLine(state, line, reading); break;
    case ControlLineKind::kMailPath:
    case ControlLineKind::kBasePath: PathLine(state, line, reading); break;
    case ControlLineKind::kOtherSetting: OtherLine(state, line); break;
    default: break;
  }
  if (reading.completesSettings) SettingsComplete(state, line);
}

void SettingsFindingsAtEnd(CheckState& state) {
  if (state.settingsComplete || state.stop != SettingsError::kNone) return;
  std::string missing;
  if (state.values.MailPath.length == 0) missing = "MAILPATH";
  if (state.values.BasePath.length == 0) missing += missing.empty() ? "BASEPATH" : " and BASEPATH";
  state.stop = SettingsError::kMissingParameters;
  state.stopLine = state.counts.lines;
  state.Report(state.counts.lines, Severity::kError,
               "the file ends without " + missing +
                   ": quorin stops with \"Missing parameters\"");
}
