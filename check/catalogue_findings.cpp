// CatalogueFindingsForLine.
#include "check/catalogue_findings.h"

#include "check/document_findings.h"
#include "companion/setting_keys.h"

namespace {

// Judges the catalogue lines of a control file one at a time and reports what a request could
// never reach or would get wrong. A line is first tested as a misplaced setting, then handled by
// its kind. A heading sets the current list in CheckState, and the topic lines after it are judged
// against that list, so lines must arrive in file order. The settings findings must have run
// before, because the end line of the settings and the choice to skip documents come from them.
std::string Line(int64_t number) { return "line " + std::to_string(number); }

std::string ListPhrase(const CheckState& state) {
  if (state.inList) return "list " + Quote(state.listName);
  return "no list";
}

// Whether the line begins with the key as a setting is written: the key, then a blank, "=",
// ":" or the end. A topic such as "addressbook" is no misplaced setting.
bool BeginsWithSetting(const ShortText& key, const char* name) {
  int length = static_cast<int>(std::char_traits<char>::length(name));
  // FindText counts positions from 1, so 1 means that the key stands at the very start.
  if (FindText(MakeText(name), key) != 1) return false;
  if (key.length == length) return true;
  // The text begins with the name and is longer than it, so this index is in range. For
  // "ADDRESSBOOK" it is chars[7], 'B', and the line is no setting.
  char next = key.chars[length];
  return IsBlank(next) || next == '=' || next == ':';
}

// A settings line or a robot setting after the settings ended is catalogue: true when reported.
bool LateSetting(CheckState& state, const ControlLine& line, const ControlLineReading& r) {
  // Headings are left to their own checks; a late setting can only show up as a topic.
  if (r.kind != ControlLineKind::kTopic) return false;
  ShortText key = KeyForm(line.text);
  const char* found = nullptr;
  for (const char* name : {"ADDRESS", "MAILPATH", "BASEPATH"}) {
    // The three names start with different letters, so at most one matches and the loop needs no
    // break.
    if (BeginsWithSetting(key, name)) found = name;
  }
  std::string where = "the settings ended at " + Line(state.settingsEndLine);
  if (found != nullptr) {
    state.Report(line.number, Severity::kWarning,
                 std::string(found[0] == 'A' ? "an " : "a ") + found + " line after " + where +
                     " is no setting: quorin reads it as the topic " + Quote(r.entry.name) +
                     " of " + ListPhrase(state) + "; move it above " +
                     Line(state.settingsEndLine));
    return true;
  }
  RobotSettingKey robot = FindRobotSettingKey(line.text, nullptr);
  // kNone is ruled out before the enum value is used as an index into the key names.
  if (robot != RobotSettingKey::kNone &&
      BeginsWithSetting(key, kRobotSettingKeys[static_cast<int>(robot)])) {
    state.Report(line.number, Severity::kWarning,
                 std::string("the robot setting ") +
                     kRobotSettingKeys[static_cast<int>(robot)] + " after " + where +
                     " is no setting: the robot never reads it, and quorin reads it as the "
                     "topic " + Quote(r.entry.name) + " of " + ListPhrase(state) +
                     "; move it above " + Line(state.settingsEndLine));
    return true;
  }
  return false;
}

// Requests match a to z without regard to case and every other byte exactly.
void NonAsciiName(CheckState& state, const ControlLine& line, const char* what,
                  const ShortText& name) {
  if (!HasNonAscii(name)) return;
  state.Report(line.number, Severity::kNote,
               std::string(what) + " " + Quote(name) + " holds bytes outside ASCII: only "
               "a to z are matched without regard to case, so a request must write the others "
               "exactly as here");
}

// The state is set before the name is judged, so a nameless or repeated list still becomes the
// current one and its topics are not reported as belonging to no list.
void Heading(CheckState& state, const ControlLine& line, const CatalogueLine& entry) {
  ++state.counts.lists;
  ++state.counts.answerLines;
  std::string name = Text(entry.name);
  state.inList = true;
  state.listName = name;
  state.listLine = line.number;
  state.headingSeen = true;
  // Topics need to be unique within one list only; the same topic under two headings is no
  // duplicate.
  state.topicLines.clear();
  // FindList never accepts an empty name. Returning here also keeps nameless headings out of
  // listLines, so two of them are not reported as a repeated list.
  if (entry.name.length == 0) {
    state.Report(line.number, Severity::kWarning,
                 "the list name is empty: no request can name this list, so its topics are "
                 "never reached");
    return;
  }
  auto [first, added] = state.listLines.emplace(name, line.number);
  if (!added) {
    state.Report(line.number, Severity::kWarning,
                 "list " + Quote(name) + " is given twice (first at " + Line(first->second) +
                     "): quorin always finds the first, so the topics of this one are never "
                     "reached");
  }
  NonAsciiName(state, line, "list name", entry.name);
}

void BrokenHeading(CheckState& state, const ControlLine& line) {
  // Built before inList is cleared below, since it has to name the list that ends here.
  std::string ends = state.inList ? "it ends list " + Quote(state.listName) + ", and " : "";
  state.Report(line.number, Severity::kWarning,
               "a heading without \"]\" is no list: " + ends +
                   "the topics after it up to the next heading belong to no list");
  state.inList = false;
  state.brokenHeadingLine = line.number;
}

// A topic outside any list still goes through the checks of its length, its file name and its
// document, so one run shows those faults too.
void Topic(CheckState& state, const ControlLine& line, const CatalogueLine& entry) {
  ++state.counts.topics;
  std::string topic = Text(entry.name);
  if (!state.inList) {
    // Once a heading has been seen, only a broken one clears inList, so brokenHeadingLine is set
    // when it is named here.
    std::string why = state.headingSeen ? "it follows the heading without \"]\" of " +
                                              Line(state.brokenHeadingLine)
                                        : "it comes before the first heading";
    state.Report(line.number, Severity::kWarning,
                 "topic " + Quote(topic) + " belongs to no list (" + why +
                     "): no request reaches it");
  } else {
    auto [first, added] = state.topicLines.emplace(topic, line.number);
    if (!added) {
      state.Report(line.number, Severity::kWarning,
                   "topic " + Quote(topic) + " is given twice in list " +
                       Quote(state.listName) + " (first at " + Line(first->second) +
                       "): quorin always answers with the first");
    }
  }
  // The display line needs two more characters for ": ". A topic of 253 just fits with 255; one of
  // 254 would need 256 and is cut.
  if (entry.name.length >= kShortTextMax - 1) {
    state.Report(line.number, Severity::kWarning,
                 "the topic is " + std::to_string(entry.name.length) +
                     " characters long: its display line is cut at 255 characters before "
                     "\": \" is complete, so the description is lost");
  }
  NonAsciiName(state, line, "topic", entry.name);
  if (entry.file.length == 0) {
    state.Report(line.number, Severity::kError,
                 "topic " + Quote(topic) + " has no file name: quorin answers it with "
                 "\"* Lost in Space\"");
    // Without a file name there is no document to look at, so CheckDocument is not called.
    return;
  }
  if (!state.documentsUnchecked) CheckDocument(state, line.number, topic, entry.file);
}

}  // namespace

void CatalogueFindingsForLine(CheckState& state, const ControlLine& line,
                              const ControlLineReading& reading) {
  bool late = LateSetting(state, line, reading);
  switch (reading.kind) {
    case ControlLineKind::kHeading: Heading(state, line, reading.entry); break;
    case ControlLineKind::kBrokenHeading: BrokenHeading(state, line); break;
    case ControlLineKind::kTopic:
      // quorin reads a late setting as a topic, so it is counted as one, but the topic checks are
      // skipped: a second finding, such as a missing file name, would hide the real cause.
      if (late) {
        ++state.counts.topics;
      } else {
        Topic(state, line, reading.entry);
      }
      break;
    default: break;
  }
}

void CatalogueFindingsAtEnd(CheckState& state) {
  // With incomplete settings the empty catalogue is a consequence, and the settings findings name
  // the cause.
  if (!state.settingsComplete || state.counts.lists > 0) return;
  state.Report(state.counts.lines, Severity::kWarning,
               "the catalogue holds no list: quorin F answers with nothing, and every L and S "
               "with \"FAQ List [...] not found\"");
}
