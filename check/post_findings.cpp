// quorin-post's lines in the check: the values by its rule (refused ones stop quorin-post, so
// they are errors when the companions' needs are checked), POSTPATH's folder, and what a POST
// line would post.
#include "check/post_findings.h"

#include <string_view>

#include "check/check_host.h"
#include "companion/full_path.h"
#include "companion/setting_keys.h"

namespace {

// The path must not be empty, since its last character is read at once. At most one finding comes
// out: the writing test runs only for a folder that exists, and an empty reason means nothing to
// report.
void PostPathFolder(CheckState& state, const ControlLine& line, std::string path) {
  if (!EndsFolder(path.back())) path += kFolderEnd;
  std::string why;
  switch (LookUpFolder(path)) {
    case FolderState::kFolder:
      if (!FolderWritable(path)) why = " cannot be written by this user";
      break;
    case FolderState::kNotAFolder: why = " is not a folder"; break;
    case FolderState::kMissing: why = " does not exist"; break;
    case FolderState::kUnknown: why = " cannot be looked up"; break;
  }
  if (why.empty()) return;
  state.Report(line.number, state.RobotNeed(),
               "the packet folder " + Quote(path) + why + ": quorin-post cannot post");
}

// Takes one line through key, value and rule in that order. A refused value returns before
// anything is stored, so a refused POST line gets no second finding from PostFindingsAtEnd.
void SettingLine(CheckState& state, const ControlLine& line) {
  ShortText value;
  PostSettingKey key = FindPostSettingKey(line.text, &value);
  if (key == PostSettingKey::kNone) return;
  std::string v(value.chars, static_cast<size_t>(value.length));
  size_t size = 0;
  PostLine post;
  // A null result means the value is accepted; only then is the parsed post used below.
  if (const char* fault = PostSettingFault(key, v, &size, &post)) {
    state.Report(line.number, state.RobotNeed(),
                 std::string(fault) + ": quorin-post does not start on this file");
    return;
  }
  if (key == PostSettingKey::kPostPath) {
    // Set before the folder is looked at: a POSTPATH whose folder is missing still counts as
    // given, and PostFindingsAtEnd does not report the line as absent.
    state.post.postPath = true;
    PostPathFolder(state, line, std::string(TrimmedCompanionValue(v)));
  }
  if (key == PostSettingKey::kPost) state.post.lines.push_back({line.number, post});
}

// A null topic asks for the list alone. Names are compared exactly, letter case included.
bool Named(const PostCheck& check, const std::string& list, const std::string* topic) {
  for (const PostCheck::Line& l : check.lines) {
    if (l.post.what.list == list && (topic == nullptr || l.post.what.topic == *topic)) return true;
  }
  return false;
}

// Only what a POST line names is kept: a catalogue of a million lines costs nothing more.
void ListOrTopicLine(CheckState& state, const ControlLineReading& reading) {
  PostCheck& check = state.post;
  if (check.lines.empty()) return;
  // The name is inserted only when a POST line names it, and the insert succeeds only once. With
  // two headings L, the second leaves inCurrent false, so its topics are passed over.
  if (reading.kind == ControlLineKind::kHeading) {
    std::string name = Text(reading.entry.name);
    // quorin finds the first heading of a name; a later one's topics are never reached.
    check.inCurrent = Named(check, name, nullptr) && check.lists.insert(name).second;
    check.current = check.inCurrent ? name : std::string();
  } else if (reading.kind == ControlLineKind::kBrokenHeading) {
    // Topics after a broken heading must not be credited to the list before it; they are skipped
    // until a heading opens a wanted list.
    check.inCurrent = false;
  } else if (reading.kind == ControlLineKind::kTopic && check.inCurrent) {
    std::string topic = Text(reading.entry.name);
    // List L with topic T is stored as "L T", the same key PostFindingsAtEnd builds for its
    // lookup.
    if (Named(check, check.current, &topic)) check.topics.insert(check.current + " " + topic);
  }
}

}  // namespace

void PostFindingsForLine(CheckState& state, const ControlLine& line,
                         const ControlLineReading& reading) {
  if (reading.region == ControlRegion::kSettings) {
    if (reading.kind == ControlLineKind::kOtherSetting) SettingLine(state, line);
  } else {
    ListOrTopicLine(state, reading);
  }
}

// Known only once the catalogue is read: reported at its end, in line order, naming the line.
void PostFindingsAtEnd(CheckState& state) {
  // SettingsFindingsAtEnd also sets stop, when the settings never complete, so it has to run
  // before this for that case to be silent here.
  if (state.stop != SettingsError::kNone) return;
  int64_t end = state.counts.lines;
  if (!state.post.lines.empty() && !state.post.postPath) {
    state.Report(end, state.RobotNeed(),
                 "POST lines but no POSTPATH line among the settings: quorin-post does not start "
                 "on this file; add POSTPATH with the folder its packets go to");
  }
  Severity severity = state.purpose == CheckFor::kRobot ? Severity::kError : Severity::kWarning;
  for (const PostCheck::Line& l : state.post.lines) {
    const PostWhat& what = l.post.what;
    if (what.command == 'F') continue;
    std::string line = "the POST line of " + LineName(l.number);
    // The list is tested first, so an unreached list gives one finding and not another for its
    // topic.
    if (state.post.lists.count(what.list) == 0) {
      state.Report(end, severity,
                   line + " names the list " + Quote(what.list) +
                       ", which no request reaches: quorin answers \"FAQ List [" + what.list +
                       "] not found\" and quorin-post posts nothing for this line");
    } else if (what.command == 'S' &&
               state.post.topics.count(what.list + " " + what.topic) == 0) {
      state.Report(end, severity,
                   line + " names the topic " + Quote(what.topic) + " of the list " +
                       Quote(what.list) + ", which no request reaches: quorin answers \"Topic '" +
                       what.topic + "' not found!\" and quorin-post posts nothing for this line");
    }
  }
}
