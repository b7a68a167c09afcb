// The catalogue, line by line, as the requests F, L and S walk it.
#include "check/catalogue_findings.h"

#include <string_view>

#include "check/document_findings.h"
#include "companion/setting_keys.h"
#include "control/node_address.h"

namespace {

// Why a request cannot name a list or topic of this name, or nullptr when one can. A request's
// words end at characters 0 to 32, and "-S" and "-C" are its options, never values.
const char* Unnameable(const ShortText& name) {
  // FindList never accepts an empty name, and SendDocument takes an empty topic as the end of the
  // list.
  if (name.length == 0) return "the name is empty";
  for (int i = 0; i < name.length; ++i) {
    if (IsBlank(name.chars[i])) return "the name holds a blank, where a request's words end";
  }
  // ParseOptions tests each upper-cased word against both options before it takes one as a value,
  // so a name spelt like an option would never be stored.
  if (SameText(name, MakeText("-S")) || SameText(name, MakeText("-C"))) {
    return "a request takes -S and -C as its options, never as a name";
  }
  return nullptr;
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

// "[faq]Frequently asked": quorin drops the character after "]" whatever it is.
void DroppedAfterBracket(CheckState& state, const ControlLine& line, const CatalogueLine& entry) {
  ShortText written = Stripped(line.text);
  // FindChar counts from 1, so chars[close] is already the character after the "]": in
  // "[faq]Frequently asked", close is 5 and chars[5] is "F". A "]" at the very end drops nothing.
  int close = FindChar(']', written);
  if (close <= 0 || close >= written.length || IsBlank(written.chars[close])) return;
  state.Report(line.number, Severity::kWarning,
               "quorin drops the one character after \"]\", " +
                   Quote(std::string(1, written.chars[close])) + ", whatever it is: F shows " +
                   Quote(entry.display) + "; put a blank after \"]\"");
}

// Opens a list for the topic lines that follow, whose checks read the state set here. The list is
// counted before its name is judged, since F shows a heading whether or not L and S can reach it.
void Heading(CheckState& state, const ControlLine& line, const CatalogueLine& entry) {
  ++state.counts.lists;
  ++state.counts.answerLines;
  std::string name = Text(entry.name);
  state.inList = true;
  state.listName = name;
  state.listLine = line.number;
  state.topicLines.clear();
  DroppedAfterBracket(state, line, entry);
  // Stays false through both early returns below, so that Unreachable turns down the topics of
  // this list.
  state.listReachable = false;
  if (const char* why = Unnameable(entry.name)) {
    state.Report(line.number, Severity::kWarning,
                 "list " + Quote(name) + ": " + why + ", so no L or S request reaches this list "
                 "or its topics (F shows its heading)");
    return;
  }
  auto [first, added] = state.listLines.emplace(name, line.number);
  if (!added) {
    state.Report(line.number, Severity::kWarning,
                 "list " + Quote(name) + " is given twice (first at " + LineName(first->second) +
                     "): quorin always finds the first, so no L or S request reaches this one "
                     "or its topics");
    return;
  }
  state.listReachable = true;
  NonAsciiName(state, line, "list name", entry.name);
}

void BrokenHeading(CheckState& state, const ControlLine& line) {
  std::string ends = state.inList ? "it ends list " + Quote(state.listName) + ", and " : "";
  state.Report(line.number, Severity::kWarning,
               "a heading without \"]\" is no list: " + ends +
                   "no request reaches the topics after it up to the next heading");
  // listReachable may keep its old value, because Unreachable looks at inList first. The text
  // above had to be built before this, while the list was still open.
  state.inList = false;
  state.brokenHeadingLine = line.number;
}

// Why no request reaches this topic, or empty when one does.
std::string Unreachable(CheckState& state, const ControlLine& line, const CatalogueLine& entry) {
  if (!state.inList) {
    if (state.brokenHeadingLine > 0) {
      return "it follows the heading without \"]\" of " + LineName(state.brokenHeadingLine);
    }
    return "it comes before the first heading";
  }
  if (!state.listReachable) {
    return "no L or S request reaches its list, of " + LineName(state.listLine);
  }
  if (const char* why = Unnameable(entry.name)) return why;
  // This lookup also records the topic, so the function may run just once per topic line: a second
  // call would report the line as a repeat of itself. Topics refused above leave no entry.
  auto [first, added] = state.topicLines.emplace(Text(entry.name), line.number);
  if (!added) {
    return "it is given twice in list " + Quote(state.listName) + " (first at " +
           LineName(first->second) + "), and quorin always answers with the first";
  }
  return "";
}

// "address address.txt Our postal address" is the topic it looks like; only a value that
// looks like the setting's hints that the line was meant as one.
void MaybeMisplacedSetting(CheckState& state, const ControlLine& line, const CatalogueLine& e) {
  std::string where = "; the settings ended at " + LineName(state.settingsEndLine) +
                      ", so a setting goes above that line";
  for (const char* name : {"ADDRESS", "MAILPATH", "BASEPATH"}) {
    if (!SameText(e.name, MakeText(name))) continue;
    // The first letter picks the test: ADDRESS needs a value that parses as a full node address,
    // the two paths one that ends in a folder separator. "/faq/" passes, "faq.txt" does not. The
    // length test keeps the index from falling to -1 on an empty value.
    bool looks = name[0] == 'A' ? ParseFullNodeAddress(e.file).fault == AddressFault::kNone
                                : e.file.length > 0 && (e.file.chars[e.file.length - 1] == '/' ||
                                                        e.file.chars[e.file.length - 1] == '\\');
    if (!looks) return;
    state.Report(line.number, Severity::kNote,
                 std::string("the topic ") + name + " looks like " +
                     (name[0] == 'A' ? "an " : "a ") + name + " setting" + where);
    return;
  }
  ShortText value;
  CompanionSettingKey robot = FindCompanionSettingKey(line.text, &value);
  if (robot == CompanionSettingKey::kNone) return;
  const char* name = kCompanionSettingKeys[static_cast<int>(robot)];
  size_t count = 0;
  // A note needs both: the key is the whole topic name, and its value has no fault (nullptr).
  if (!SameText(e.name, MakeText(name)) ||
      CompanionSettingFault(robot, std::string_view(value.chars, value.length), &count) != nullptr) {
    return;
  }
  const char* reader = IsFreqSetting(robot) ? "quorin-freq" : "the robot";
  state.Report(line.number, Severity::kNote,
               std::string("the topic ") + name + " looks like " +
                   (IsFreqSetting(robot) ? "quorin-freq's " : "the robot's ") + name +
                   " setting, which " + reader + " never reads here" + where);
}

// A ";" after a blank in a description is meant as a comment, but quorin sends it.
void CommentInDescription(CheckState& state, const ControlLine& line, const CatalogueLine& e) {
  const ShortText& d = e.description;
  for (int i = 0; i < d.length; ++i) {
    // i == 0 is tested first, so chars[i - 1] is never read in front of the text. In "Mail ; old"
    // the match is at i = 5 of 10 characters; SubText counts from 1, so (6, 5) quotes "; old". The
    // ";" in "a;b" passes.
    if (d.chars[i] == ';' && (i == 0 || IsBlank(d.chars[i - 1]))) {
      state.Report(line.number, Severity::kWarning,
                   "a \";\" in a topic's description is no comment: quorin sends " +
                       Quote(SubText(d, i + 1, d.length - i)) + " in the topic's line");
      return;
    }
  }
}

// Only a topic that a request can reach goes on to the name, description and document checks. The
// hint of a misplaced setting comes before that decision, so it is also given for a line in front
// of the first heading.
void Topic(CheckState& state, const ControlLine& line, const CatalogueLine& entry) {
  ++state.counts.topics;
  std::string topic = Text(entry.name);
  MaybeMisplacedSetting(state, line, entry);
  std::string why = Unreachable(state, line, entry);
  if (!why.empty()) {
    state.Report(line.number, Severity::kWarning,
                 "no request reaches topic " + Quote(topic) + ": " + why);
    return;
  }
  // The name and ": " must fit in 255 characters: at 254 there is room for the colon but not for
  // the blank.
  if (entry.name.length >= kShortTextMax - 1) {
    state.Report(line.number, Severity::kWarning,
                 "the topic is " + std::to_string(entry.name.length) +
                     " characters long: its display line is cut at 255 characters before "
                     "\": \" is complete, so the description is lost");
  }
  NonAsciiName(state, line, "topic", entry.name);
  CommentInDescription(state, line, entry);
  CheckDocument(state, line.number, topic, entry.file);
}

}  // namespace

// Lines must arrive in file order, because a heading sets the state by which the topics after it
// are judged.
void CatalogueFindingsForLine(CheckState& state, const ControlLine& line,
                              const ControlLineReading& reading) {
  switch (reading.kind) {
    case ControlLineKind::kHeading: Heading(state, line, reading.entry); break;
    case ControlLineKind::kBrokenHeading: BrokenHeading(state, line); break;
    case ControlLineKind::kTopic: Topic(state, line, reading.entry); break;
    default: break;
  }
}

void CatalogueFindingsAtEnd(CheckState& state) {
  // With incomplete settings quorin stops before it looks for a list. Broken headings are not
  // counted in lists, so a catalogue made up of those alone is still reported.
  if (!state.settingsComplete || state.counts.lists > 0) return;
  state.Report(state.counts.lines, Severity::kWarning,
               "the catalogue holds no list: quorin F answers with nothing, and every L and S "
               "with \"FAQ List [...] not found\"");
}
