// SettingsFindingsForLine and SettingsFindingsAtEnd.
#include "check/settings_findings.h"

#include <cstring>
#include <string_view>

#include "check/check_host.h"
#include "companion/setting_keys.h"

namespace {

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

// The line without its leading blanks, in its written case.
ShortText Stripped(const ShortText& text) {
  // StripLeadingBlanks changes its argument, so it works on a copy and the caller's line stays as
  // it was.
  ShortText line = text;
  StripLeadingBlanks(line);
  return line;
}

// The leading word of a text, up to a blank or ";", as a path value is taken.
ShortText PathPieceOf(const ShortText& text) {
  int n = 0;
  while (n < text.length && !IsBlank(text.chars[n]) && text.chars[n] != ';') ++n;
  // SubText counts from 1, so n is the length of the word: "/faq/ ;old" gives "/faq/", and a text
  // that begins with ";" gives an empty one.
  return SubText(text, 1, n);
}

// The character that quorin drops after the key: a blank, a tab or "=" are meant as that.
void DroppedCharacter(CheckState& state, const ControlLine& line, const char* key,
                      const ShortText& value) {
  ShortText written = Stripped(line.text);
  int keyLength = static_cast<int>(std::char_traits<char>::length(key));
  if (written.length <= keyLength) return;
  // chars counts from 0, so this is the first character after the key. In "BASEPATH/faq/" it is
  // chars[8], the "/", and the value left is "faq/".
  char dropped = written.chars[keyLength];
  if (IsBlank(dropped) || dropped == '=' || dropped == ':') return;
  state.Report(line.number, Severity::kWarning,
               std::string("quorin drops the one character after ") + key + ", " +
                   Quote(std::string(1, dropped)) + ", whatever it is: the value is " +
                   Quote(value) + "; put a blank after the key");
}

void AddressLine(CheckState& state, const ControlLine& line, const ControlLineReading& r) {
  DroppedCharacter(state, line, "ADDRESS", r.value);
  // A value that is empty or just a comment gets a message of its own, as there is no address
  // whose fault could be explained.
  if (r.error != SettingsError::kNone &&
      (r.value.length == 0 || r.value.chars[0] == ';')) {
    state.Report(line.number, Severity::kError,
                 "ADDRESS has no value: quorin stops with \"Invalid address\"");
    return;
  }
  const FullNodeAddress& a = r.address;
  if (a.fault != AddressFault::kNone) {
    std::string why = AddressFaultText(a.fault);
    // pieceStart counts from 1; 0 means that the fault has no single piece to quote.
    if (a.pieceStart > 0) {
      why += " (" + Quote(SubText(r.value, a.pieceStart, a.pieceLength)) + ")";
    }
    // The hint depends on whether a domain was read. In "2:5/1 ; home" no "@" comes first, so the
    // comment counts as part of the address and spoils the node.
    if (a.fault == AddressFault::kBadNode && !a.hasDomain && FindChar(';', r.value) > 0) {
      why += "; a comment after an address is part of it unless an \"@domain\" comes first";
    } else if (a.fault == AddressFault::kBadNode && a.hasDomain) {
      why += "; a \".\" after the \"@\" is taken as the point's when the address has none";
    }
    state.Report(line.number, Severity::kError,
                 "ADDRESS " + Quote(r.value) + " is refused: " + why +
                     "; quorin stops with \"Invalid address\"");
    return;
  }
  if (state.addressLine > 0) {
    state.Report(line.number, Severity::kWarning,
                 "a second ADDRESS line before the settings are complete replaces the one of "
                 "line " + std::to_string(state.addressLine));
  }
  // Reached only by an accepted address, so a refused line is never named as the one being
  // replaced.
  state.addressLine = line.number;
}

void CheckFolder(CheckState& state, const ControlLine& line, const char* key,
                 const ShortText& value, bool isBase) {
  std::string path = Text(value);
  if (path.empty()) return;
  // Asked of BASEPATH alone, because file names are joined to it as text: "/faq" and "about.txt"
  // make "/faqabout.txt".
  if (isBase && path.back() != '/') {
    state.Report(line.number, Severity::kWarning,
                 std::string(key) + " " + Quote(path) +
                     " does not end with \"/\": a document's name is joined to it directly (" +
                     Quote(path + "about.txt") + ")");
  }
  // A second BASEPATH line lengthens the value, so the verdict on the shorter one no longer holds
  // and is made anew.
  if (isBase) state.documentsUnchecked = false;
  // A relative path is not looked up: the check may run in another working folder than quorin, and
  // its result would say nothing.
  if (path[0] != '/') {
    if (isBase) state.documentsUnchecked = true;
    state.Report(line.number, Severity::kWarning,
                 std::string(key) + " " + Quote(path) +
                     " is relative: quorin takes it from the working folder of whoever runs "
                     "it; write an absolute path");
    return;
  }
  // A document's name is joined to BASEPATH as written, so its folder ends at the last "/";
  // the robot reads MAILPATH as a folder, with or without the closing "/".
  std::string folder = isBase ? path.substr(0, path.rfind('/') + 1)
                              : (path.back() == '/' ? path : path + "/");
  // LookUpFolder needs a closing "/", which both forms have. For BASEPATH "/srv/faq" the folder
  // looked up is "/srv/", since "faq" would become the start of the file names.
  FolderState found = LookUpFolder(folder);
  if (found == FolderState::kFolder) return;
  std::string what = found == FolderState::kNotAFolder ? " is not a folder" : " does not exist";
  // A missing document folder spoils the answers, so it is a warning and stops the checks of
  // single documents; a missing mail folder does not touch quorin and is a note.
  if (isBase) {
    state.documentsUnchecked = true;
    state.Report(line.number, Severity::kWarning,
                 std::string("the document folder ") + Quote(folder) + what +
                     ": every document is answered with \"* Lost in Space\"");
  } else {
    state.Report(line.number, Severity::kNote,
                 std::string("the mail folder ") + Quote(folder) + what +
                     " (quorin never reads it; the robot needs it)");
  }
}

void PathLine(CheckState& state, const ControlLine& line, const ControlLineReading& r) {
  bool isBase = r.kind == ControlLineKind::kBasePath;
  const char* key = KeyName(r.kind);
  // setting is the value gathered over the path lines so far, while r.value is the part that this
  // line gave.
  ShortText& setting = isBase ? state.values.BasePath : state.values.MailPath;
  int64_t& lastLine = isBase ? state.basePathLine : state.mailPathLine;
  // The whole value after the key, as the line writes it.
  ShortText rest = Stripped(line.text);
  // Takes away the key and the one character quorin drops after it: from "BASEPATH /faq/ old" 8 +
  // 1 characters go, and "/faq/ old" is left.
  RemoveText(rest, 1, static_cast<int>(std::char_traits<char>::length(key)) + 1);
  StripLeadingBlanks(rest);
  // The return comes before lastLine is set, so a line without a value does not make the next one
  // a second line.
  if (r.error != SettingsError::kNone) {
    state.Report(line.number, Severity::kError,
                 std::string(key) + " has no value: quorin stops with \"" +
                     SettingsErrorMessage(r.error) + "\"");
    return;
  }
  DroppedCharacter(state, line, key, r.value);
  // What stands behind the value. With "/faq/ old" and a value of 5 characters, the 4 from
  // position 6 on are " old", which becomes "old" once stripped.
  ShortText ignored = SubText(rest, r.value.length + 1, rest.length - r.value.length);
  StripLeadingBlanks(ignored);
  bool commentAfter = ignored.length > 0 && ignored.chars[0] == ';';
  // In "BASEPATH = /faq/" the blank after the key is the dropped character, so the value is "="
  // and "/faq/" is ignored. The message then proposes "BASEPATH /faq/"; when nothing usable
  // follows, it shows "/folder/" instead.
  if (r.value.chars[0] == '=' || r.value.chars[0] == ':') {
    std::string after = ignored.length > 0 && !commentAfter
                            ? " (" + Quote(ignored) + " after the blank is ignored)"
                            : "";
    std::string meant = ignored.length > 0 && !commentAfter ? Text(PathPieceOf(ignored))
                                                            : std::string("/folder/");
    state.Report(line.number, Severity::kError,
                 std::string("the value of ") + key + " is " + Quote(r.value) + after +
                     ": quorin drops only the one character after the key, so the " +
                     Quote(std::string(1, r.value.chars[0])) + " is part of the value" +
                     (isBase ? " and every document is answered with \"* Lost in Space\""
                             : "") +
                     "; write " + Quote(std::string(key) + " " + meant));
  } else if (ignored.length > 0 && !commentAfter) {
    state.Report(line.number, Severity::kWarning,
                 std::string("the value of ") + key + " ends at the first blank: it is " +
                     Quote(r.value) + ", and " + Quote(ignored) + " is ignored");
  }
  // Path lines add up instead of replacing one another: "/srv/" followed by "faq/" gives
  // "/srv/faq/".
  if (lastLine > 0) {
    state.Report(line.number, Severity::kWarning,
                 std::string("a second ") + key + " line before the settings are complete is "
                 "added to the value of line " + std::to_string(lastLine) + ": " + key +
                 " is now " + Quote(setting));
  }
  // lastLine is a reference, so this writes the line number into the state for the path at hand.
  lastLine = line.number;
  // A value that starts with "=" or ":" already has its error, and a folder finding would only
  // repeat it. For BASEPATH the documents are skipped as well, since none can be found under such
  // a value.
  if (r.value.chars[0] != '=' && r.value.chars[0] != ':') {
    CheckFolder(state, line, key, setting, isBase);
  } else if (isBase) {
    state.documentsUnchecked = true;
  }
}

// A robot setting among the settings: the robot's own rule for its value, so the check and the
// robot never disagree. A ";" there is no comment: the value is the rest of the line.
void RobotLine(CheckState& state, const ControlLine& line, RobotSettingKey key,
               const ShortText& value) {
  // The view points into value and copies nothing, so value must outlive it and taken.
  std::string_view v(value.chars, static_cast<size_t>(value.length));
  std::string_view taken = TrimmedRobotValue(v);
  bool comment = taken.find(';') != std::string_view::npos;
  const char* name = kRobotSettingKeys[static_cast<int>(key)];
  size_t count = 0;
  // A refused value gets one finding, with the remark about ";" added to it. The warning below is
  // for values that the robot accepts although they contain a ";".
  if (const char* fault = RobotSettingFault(key, v, &count)) {
    state.Report(line.number, Severity::kError,
                 std::string(fault) + ": quorin-robot does not start on this file" +
                     (comment ? "; a \";\" here is part of the value, so put a comment on a "
                                "line of its own"
                              : ""));
  } else if (comment) {
    state.Report(line.number, Severity::kWarning,
                 std::string("the value of ") + name + " is " +
                     Quote(std::string(taken)) +
                     ": a \";\" on a robot setting's line is part of its value, not a "
                     "comment; put a comment on a line of its own");
  }
}

// Gives a line at most one finding. Robot settings are tried first, then headings, and the search
// for a key inside the line comes last.
void OtherLine(CheckState& state, const ControlLine& line) {
  ShortText stripped = Stripped(line.text);
  ShortText robotValue;
  RobotSettingKey robot = FindRobotSettingKey(line.text, &robotValue);
  if (robot != RobotSettingKey::kNone) {
    RobotLine(state, line, robot, robotValue);
    return;
  }
  if (stripped.length > 0 && stripped.chars[0] == '[') {
    state.Report(line.number, Severity::kWarning,
                 "a heading before the settings are complete: the settings reader passes over "
                 "it, so this list is not in the catalogue; complete MAILPATH and BASEPATH "
                 "first");
    return;
  }
  // A key with other text in front of it ("# BASEPATH ...") is no settings line. A byte-order
  // mark in front of it has a finding of its own.
  ShortText key = KeyForm(line.text);
  // The length is tested first, so that memcmp compares only characters that belong to the line.
  bool mark = key.length >= 3 && memcmp(key.chars, "\xEF\xBB\xBF", 3) == 0;
  for (const char* name : {"ADDRESS", "MAILPATH", "BASEPATH"}) {
    // Positions count from 1, so a result above 1 means that text stands before the key: in "#
    // BASEPATH /faq/" it is found at 3. The first name found ends the search.
    int at = FindText(MakeText(name), key);
    // Behind a byte-order mark the key is hidden already, which line 1's finding says.
    if (at > 1 && !mark) {
      state.Report(line.number, Severity::kWarning,
                   std::string("this line holds ") + name + " after other text: quorin "
                   "passes over it, since a key must come first on its line (only \";\" "
                   "marks a comment)");
      return;
    }
  }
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
  // Done after the line's own findings. The completing line is the last that counts as a setting,
  // and late settings are told to move above it.
  if (reading.completesSettings) {
    state.settingsComplete = true;
    state.settingsEndLine = line.number;
  }
}

void SettingsFindingsAtEnd(CheckState& state) {
  if (state.settingsComplete) return;
  std::string missing;
  if (state.values.MailPath.length == 0) missing = "MAILPATH";
  // With both paths empty the text becomes "MAILPATH and BASEPATH"; with one empty it is that name
  // alone.
  if (state.values.BasePath.length == 0) missing += missing.empty() ? "BASEPATH" : " and BASEPATH";
  if (missing.empty()) return;  // an ADDRESS error kept them from completing; reported there
  state.Report(state.counts.lines, Severity::kError,
               "the file ends without " + missing +
                   ": quorin stops with \"Missing parameters\"");
}
