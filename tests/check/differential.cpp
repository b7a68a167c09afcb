// MakeDiffFile, DiffBench and the properties the checker must keep against quorin's answers.
#include "tests/check/differential.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <sstream>

#include "tests/check/check_run.h"

namespace {

// Pieces cuts each part of a line to this many bytes before it trims leading blanks, so those
// blanks count towards the limit.
constexpr size_t kLineMax = 255;

// One engine, seeded once, supplies every random choice of a file, so MakeDiffFile with the same
// seed repeats the file in the same build. Adding, dropping or reordering a draw changes the files
// that existing seeds stand for.
class Gen {
 public:
  explicit Gen(uint64_t seed) : rng_(seed) {}
  // Gives 0 to n - 1; n must be above zero, since the remainder by zero is undefined.
  int Pick(int n) { return static_cast<int>(rng_() % static_cast<uint64_t>(n)); }
  bool Chance(int percent) { return Pick(100) < percent; }
  // The list must not be empty. An entry listed more than once is drawn more often: 8 of the 15
  // address forms are empty, so about half the draws leave that setting out. The reference points
  // into the list itself.
  template <typename T>
  const T& One(const std::vector<T>& from) {
    return from[static_cast<size_t>(Pick(static_cast<int>(from.size())))];
  }
  // Lets std::shuffle draw from the same sequence as the other choices instead of needing a second
  // seed.
  std::mt19937_64& rng() { return rng_; }

 private:
  std::mt19937_64 rng_;
};

// The forms of the settings lines, right and wrong.
// The forms that work come more often, so that most files are answered.
const std::vector<std::string> kAddressForms = {
    "", "", "", "", "", "", "", "", "ADDRESS 2:5020/1", "ADDRESS 2:5020/1", "ADDRESS 2:5020/1",
    "address 2:450", "ADDRESS 65536:1/1", "ADDRESS 2:450/100 ; main node", "ADDRESS"};
// "{D}" becomes the sandbox folder in Expanded. DiffBench makes mail but no nomail, so one form
// names a folder that is absent. As the first pick of a setting, an empty form means no line at
// all.
const std::vector<std::string> kMailForms = {
    "MAILPATH {D}/mail/", "MAILPATH {D}/mail/", "MAILPATH {D}/mail/", "MAILPATH {D}/mail/",
    "MAILPATH {D}/mail/", "mailpath {D}/nomail/", "MAILPATH ={D}/mail/", "MAILPATH{D}/mail/",
    "MAILPATH {D}/mail/", "MAILPATH", "MAILPATH ; none", ""};
// Of the folders named here DiffBench makes only docs; Docs, nodocs and "my docs" are absent, and
// docs/a.txt is a file, not a folder.
const std::vector<std::string> kBaseForms = {
    "BASEPATH {D}/docs/", "BASEPATH {D}/docs/", "BASEPATH {D}/docs/", "BASEPATH {D}/docs/",
    "BASEPATH {D}/docs/", "BASEPATH {D}/docs/", "basepath {D}/Docs/", "BASEPATH = {D}/docs/",
    "BASEPATH docs/", "BASEPATH {D}/nodocs/", "BASEPATH {D}/docs", "BASEPATH",
    "BASEPATH {D}/docs/ ; the documents", "BASEPATH {D}/my docs/", "BASEPATH {D}/docs/a.txt",
    ""};
// The "[Early]" heading and the "early" topic can land among the settings after the shuffle, which
// tests where the settings end. Unlike in the three lists of forms, an empty entry here always
// becomes an empty line.
const std::vector<std::string> kSettingsExtras = {
    "; a comment", "", "# BASEPATH {D}/docs/", "ROBOTNAME Faq", "[Early] {TAG} early list",
    "early a.txt {TAG} early topic", "REQUESTLIMIT 20"};

// Several names differ only in case or in a trailing space, so a file often holds lists that
// compete for one request; "-s" is also an option word of the requests.
const std::vector<std::string> kListNames = {"faq", "help", "A", "b", "Faq", "my faq", "faq ",
                                             "-s", "", "mail"};
// Setting words serve as topics too, so a catalogue line can begin like a settings line.
const std::vector<std::string> kTopics = {"a", "b", "help", "address", "mailpath", "-c",
                                          "robotname", "Help", "basepath"};
// Most names have a counterpart that DiffBench sets up in docs: plain files, a folder, a symlink
// loop, a socket and a link to /dev/null. none.txt is never made.
const std::vector<std::string> kFiles = {
    "a.txt", "a.txt", "b.txt", "none.txt", "sub", "loop1", "sock", "z.txt", "devnull",
    "../docs/a.txt", "Aux.txt", "address.txt", "2:5020/1", "/none/"};

std::string Heading(Gen& g) {
  std::string name = g.One(kListNames);
  // Cases 0 to 3 are the odd shapes, one draw in ten each; the other six give a plain heading.
  // Case 1 has no "]", so Pieces marks it kBroken.
  switch (g.Pick(10)) {
    case 0: return "[" + name + "]x{TAG} glued description";
    case 1: return "[" + name + " {TAG} no closing bracket";
    case 2: return "  [" + name + "]\t {TAG} indented";
    case 3: return "[" + name + "] {TAG} ; not a comment";
    default: return "[" + name + "] {TAG} list " + name;
  }
}

std::string TopicLine(Gen& g) {
  std::string topic = g.One(kTopics);
  // An answer from such a line cannot name its line by a tag, so AskEverything finds it through
  // UntaggedTopic.
  if (g.Chance(6)) return (g.Chance(50) ? "  " : "") + topic;  // no file name, so no tag
  std::string line = (g.Chance(20) ? "\t" : "") + topic + (g.Chance(20) ? "\t" : " ") +
                     g.One(kFiles) + " {TAG} about " + topic;
  if (g.Chance(10)) line += " ; see also";
  // Takes the line past kLineMax. The tag stands before the padding, so the cut does not remove
  // it.
  if (g.Chance(4)) line += std::string(260, 'x');
  return line;
}

void Catalogue(Gen& g, std::vector<std::string>& lines) {
  // A topic ahead of the first heading of the catalogue.
  if (g.Chance(15)) lines.push_back(TopicLine(g));
  int headings = g.Pick(5);
  for (int h = 0; h < headings; ++h) {
    lines.push_back(Heading(g));
    // Zero topics is possible, which leaves a list empty.
    int topics = g.Pick(5);
    for (int t = 0; t < topics; ++t) {
      if (g.Chance(8)) {
        // Both halves are one editor line, so their tags carry the same number and Pieces yields
        // two pieces with one line value.
        lines.push_back(TopicLine(g) + "\r" + TopicLine(g));  // a lone CR inside a line
      } else {
        lines.push_back(TopicLine(g));
      }
      if (g.Chance(8)) lines.push_back(g.Chance(50) ? "  ; a comment" : "");
    }
  }
  if (g.Chance(3)) {
    // Pieces stops at this mark, so the heading after it is neither asked for nor expected to be
    // reached.
    lines.push_back("\x1a");
    lines.push_back("[hidden] {TAG} after the end mark");
  }
}

std::string Expanded(std::string text, const std::string& folder, size_t number) {
  // The search goes on behind the inserted folder, so a folder text that itself contains "{D}"
  // cannot loop for ever; Render relies on this when it passes "{D}" to leave the mark as it is.
  for (size_t at = text.find("{D}"); at != std::string::npos;
       at = text.find("{D}", at + folder.size())) {
    text.replace(at, 3, folder);
  }
  std::string tag = "@L" + std::to_string(number);
  for (size_t at = text.find("{TAG}"); at != std::string::npos; at = text.find("{TAG}", at)) {
    text.replace(at, 5, tag);
  }
  return text;
}

// Tags come from a line's place in the whole file, so a prefix keeps the same numbers as the full
// text. Needs an entry in ends for each line; a count past the last line renders the whole file.
std::string RenderPrefix(const DiffFile& file, const std::string& folder, size_t count) {
  std::string bytes;
  for (size_t i = 0; i < count && i < file.lines.size(); ++i) {
    bytes += Expanded(file.lines[i], folder, i + 1) + file.ends[i];
  }
  return bytes;
}

// What a line is to the catalogue readers, by their written rules: the test's own reading.
struct Piece {
  size_t line = 0;  // the editor's line, from 1
  enum Kind { kBroken, kHeading, kTopic } kind = kBroken;
  std::string name;  // heading: between "[" and "]"; topic: its first word
};

// Settings lines come out as topics too, since nothing here tells them apart; callers compare the
// line with settingsEnd.
std::vector<Piece> Pieces(const DiffFile& file, const std::string& folder) {
  std::vector<Piece> pieces;
  for (size_t i = 0; i < file.lines.size(); ++i) {
    std::string text = Expanded(file.lines[i], folder, i + 1);
    // The editor's line ends at the last CR LF, so the first CR stays with the text. getline gives
    // no further part after a trailing CR, so this adds no piece.
    if (file.ends[i] == "\r\r\n") text += "\r";
    if (text.find('\x1a') != std::string::npos) break;  // quorin reads nothing after it
    std::stringstream parts(text);
    for (std::string part; std::getline(parts, part, '\r');) {
      part = part.substr(0, kLineMax);
      size_t start = 0;
      while (start < part.size() && static_cast<unsigned char>(part[start]) <= 32) ++start;
      part = part.substr(start);
      Piece p;
      p.line = i + 1;
      if (part.empty() || part[0] == ';') continue;
      if (part[0] == '[') {
        size_t close = part.find(']');
        if (close != std::string::npos) {
          p.kind = Piece::kHeading;
          // Whatever stands between the brackets is kept: "[faq ]" gives "faq " with its space,
          // and "[]" gives an empty name.
          p.name = part.substr(1, close - 1);
        }
      } else {
        size_t end = 0;
        while (end < part.size() && static_cast<unsigned char>(part[end]) > 32) ++end;
        p.kind = Piece::kTopic;
        p.name = part.substr(0, end);
      }
      pieces.push_back(p);
    }
  }
  return pieces;
}

// The line number an answer's line names through its "@L" tag, or 0.
size_t TagOf(const std::string& line) {
  // strtoul stops at the first byte that is no digit, so "@L12 about" gives 12. Lines count from
  // 1, which leaves 0 free to mean no tag.
  size_t at = line.find("@L");
  if (at == std::string::npos) return 0;
  return static_cast<size_t>(strtoul(line.c_str() + at + 2, nullptr, 10));
}

// Without a CR LF, find gives npos and the whole text is returned.
std::string FirstLine(const std::string& text) { return text.substr(0, text.find("\r\n")); }

std::string Upper(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  }
  return text;
}

// The line of a topic entry without a file name, whose answer carries no tag: the first entry
// of that topic in the first list of that name after the settings, as the readers walk them.
size_t UntaggedTopic(const std::vector<Piece>& pieces, size_t settingsEnd, std::string list,
                     const std::string& topic) {
  // The name as the request hands it over: its first word, never an option word.
  list = list.substr(0, list.find_first_of(" \t"));
  if (Upper(list) == "-S" || Upper(list) == "-C") list.clear();
  bool inList = false;
  for (const Piece& p : pieces) {
    if (p.line <= settingsEnd && p.kind != Piece::kHeading) continue;
    if (p.kind != Piece::kTopic) {
      // The first matching list ends at the next heading, broken or not, and a later list of the
      // same name is not searched. With "[faq]", "a", "[Faq]", "b", asking for b in faq gives 0.
      if (inList) return 0;
      // A heading within the settings never opens a list here.
      inList = p.kind == Piece::kHeading && p.line > settingsEnd && Upper(p.name) == Upper(list);
      continue;
    }
    if (inList && Upper(p.name) == Upper(topic)) return p.line;
  }
  return 0;
}

struct Found {
  size_t line = 0;
  std::string severity;
  std::string text;
};

// Reads lines such as "quorin.Ctl:12: error: text" into 12, "error" and "text"; lines that do not
// begin with the file's name are passed over.
std::vector<Found> Findings(const std::string& report) {
  std::vector<Found> found;
  for (const std::string& l : Lines(report)) {
    // Starts behind the colon that follows the name, so this finds the colon after the line
    // number.
    size_t colon = l.find(':', std::string("quorin.Ctl").size() + 1);
    if (l.rfind("quorin.Ctl:", 0) != 0 || colon == std::string::npos) continue;
    Found f;
    f.line = static_cast<size_t>(strtoul(l.c_str() + 11, nullptr, 10));
    size_t sev = l.find(": ", colon);
    size_t text = l.find(": ", sev + 2);
    f.severity = l.substr(sev + 2, text - sev - 2);
    f.text = l.substr(text + 2);
    found.push_back(f);
  }
  return found;
}

}  // namespace

DiffFile MakeDiffFile(uint64_t seed) {
  Gen g(seed);
  std::vector<std::string> settings;
  for (const std::vector<std::string>* forms : {&kAddressForms, &kMailForms, &kBaseForms}) {
    std::string line = g.One(*forms);
    if (!line.empty()) settings.push_back(line);
    // A second form of the same setting, possibly contradicting the first; here an empty form does
    // add an empty line.
    if (g.Chance(8)) settings.push_back(g.One(*forms));
  }
  int extras = g.Pick(3);
  for (int e = 0; e < extras; ++e) settings.push_back(g.One(kSettingsExtras));
  // Only the settings and extras are mixed; the catalogue is appended afterwards and keeps its
  // order.
  std::shuffle(settings.begin(), settings.end(), g.rng());
  DiffFile file;
  file.lines = settings;
  if (g.Chance(5) && !file.lines.empty()) file.lines[0] = "\xEF\xBB\xBF" + file.lines[0];
  Catalogue(g, file.lines);
  // Of 20 styles, 10 give CR LF, 7 LF and 1 CR CR LF throughout; the last 2 choose between CR LF
  // and LF for each line.
  int style = g.Pick(20);
  for (size_t i = 0; i < file.lines.size(); ++i) {
    const char* end = style < 10 ? "\r\n" : style < 17 ? "\n" : style < 18 ? "\r\r\n"
                                                       : (g.Chance(50) ? "\r\n" : "\n");
    file.ends.push_back(end);
  }
  // The last line may lack its line end.
  if (!file.ends.empty() && g.Chance(10)) file.ends.back() = "";
  return file;
}

// Leaves "{D}" in place but fills in the tags, so the text does not depend on the sandbox's
// folder.
std::string Render(const DiffFile& file) { return RenderPrefix(file, "{D}", file.lines.size()); }

DiffBench::DiffBench() {
  box_.MakeFolder("mail");
  box_.MakeFolder("docs/sub");
  box_.MakeFolder("elsewhere");
  box_.Write("docs/a.txt", "Alpha\r\n");
  box_.Write("docs/b.txt", "Beta\n");
  // The literal is split because "\x1a" directly followed by the "a" of "after" would be read as
  // one longer hex escape.
  box_.Write("docs/z.txt", "before\r\n\x1a" "after\r\n");
  box_.Write("docs/Aux.txt", "Auxiliary\r\n");
  box_.Write("docs/address.txt", "Street\r\n");
  // The two links name each other, so opening either fails instead of reaching a file.
  symlink("loop2", box_.Path("docs/loop1").c_str());
  symlink("loop1", box_.Path("docs/loop2").c_str());
  symlink("/dev/null", box_.Path("docs/devnull").c_str());
  int s = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::string path = box_.Path("docs/sock");
  memcpy(address.sun_path, path.c_str(), std::min(path.size() + 1, sizeof address.sun_path));
  // bind creates the socket's entry in the folder, and it remains there after the close.
  bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
  close(s);
  checker_ = PlaceChecker(box_);
#if defined(QUORIN_ROBOT_BINARY)
  robot_ = box_.Path("quorin-robot");
  std::filesystem::copy_file(QUORIN_ROBOT_BINARY, robot_,
                             std::filesystem::copy_options::overwrite_existing);
  std::filesystem::permissions(robot_, std::filesystem::perms::owner_all);
  box_.MakeFolder("tmp");
#endif
}

std::string DiffBench::RobotDisagreement() {
  if (robot_.empty()) return "";
  // A finding as "LINE: severity: text", without the file's name.
  auto after = [](const std::string& line) {
    // Looks for the name anywhere, because a log line may have text before it. The 11 skips
    // "quorin.Ctl:", leaving the form built for expected.
    size_t at = line.find("quorin.Ctl:");
    return at == std::string::npos ? std::string() : line.substr(at + 11);
  };
  // The checker and the robot both read the control file as it lies in the sandbox; nothing may
  // rewrite it between the two runs.
  CheckRun check = RunProgram(checker_, {"--robot", "quorin.Ctl"}, box_.folder());
  std::vector<std::string> expected;
  for (const Found& x : Findings(check.output)) {
    // A document's fault is quorin's answer to its topic alone, which stops no run.
    bool document = x.text.rfind("document ", 0) == 0 || x.text.rfind("topic ", 0) == 0;
    if (x.severity == "error" && !document) {
      expected.push_back(std::to_string(x.line) + ": error: " + x.text);
    }
  }
  CheckRun robot = RunProgramWith(robot_, {}, box_.folder(), {"TMPDIR=" + box_.Path("tmp")});
  std::vector<std::string> logged;
  bool refused = false;
  for (const std::string& line : Lines(robot.errors)) {
    refused = refused || line.find("not started: the control file has errors") != std::string::npos;
    if (line.find(": error: ") != std::string::npos) logged.push_back(after(line));
  }
  // The vectors must match in order and number as well as in text, and the refusal must appear
  // exactly when at least one error is expected.
  if (logged != expected || refused != !expected.empty()) {
    std::string why = "the robot's start and quorin-check --robot disagree; the robot logged:\n" +
                      robot.errors + "the checker's errors outside the catalogue:";
    for (const std::string& e : expected) why += "\n  " + e;
    return why;
  }
  return "";
}

DiffBench::Answer DiffBench::Quorin(const std::string& control,
                                    const std::vector<std::string>& args) {
  ++requests;
  // Written afresh for each request, because FirstPrefix leaves shortened files behind.
  box_.WriteControl(control);
  // Emptied first, so that a request that writes nothing is not credited with the previous answer.
  box_.Write("dest", "");
  // The destination goes right after the command: {"L", "-S", "faq"} runs as L dest -S faq. args
  // must hold at least the command.
  std::vector<std::string> full = {args[0], "dest"};
  full.insert(full.end(), args.begin() + 1, args.end());
  RunResult r = box_.Run(full);
  return {r.exitCode, r.output, box_.Read("dest")};
}

size_t DiffBench::FirstPrefix(const DiffFile& file, const std::string& message, bool same) {
  size_t low = 1, high = file.lines.size();
  while (low < high) {
    size_t mid = (low + high) / 2;
    std::string first = FirstLine(Quorin(RenderPrefix(file, box_.folder(), mid), {"F"}).output);
    if ((first == message) == same) {
      high = mid;
    } else {
      low = mid + 1;
    }
  }
  return low;
}

DiffBench::Reach DiffBench::AskEverything(const DiffFile& file, size_t settingsEnd) {
  const std::string control = RenderPrefix(file, box_.folder(), file.lines.size());
  Reach reach;
  // Equal requests on one file are run once. The line break between list and topic keeps pairs
  // such as "a", "bc" and "ab", "c" apart. Names are compared byte for byte, so "faq" and "Faq"
  // are both asked.
  std::set<std::string> asked;
  std::string list;  // the name of the heading a topic follows
  for (const Piece& p : Pieces(file, box_.folder())) {
    if (p.kind == Piece::kBroken) {
      // Topics behind a broken heading are asked for under an empty list name, not under the list
      // before it.
      list = "";
    } else if (p.kind == Piece::kHeading) {
      list = p.name;
      if (!asked.insert("L " + p.name).second) continue;
      Answer a = Quorin(control, {"L", "-S", p.name});
      // The tag is that of the list that answered, which may be another line than p.line when
      // names repeat; the shadowed heading then stays out of reach.lists.
      if (size_t tag = TagOf(FirstLine(a.dest)); tag > 0) reach.lists.insert(tag);
    } else if (p.line > settingsEnd && asked.insert("S " + list + "\n" + p.name).second) {
      Answer a = Quorin(control, {"S", "-S", list, "-C", p.name});
      std::string first = FirstLine(a.dest);
      size_t tag = TagOf(first);
      // No tag, yet the answer opens with the topic's name in capitals: the entry has no file
      // name, and its line must be worked out.
      if (tag == 0 && first.rfind(Upper(p.name) + ": ", 0) == 0) {
        tag = UntaggedTopic(Pieces(file, box_.folder()), settingsEnd, list, p.name);
      }
      if (tag == 0) continue;
      reach.topics.insert(tag);
      if (a.dest.find("\r\n--------------------\r\n* Lost in Space\r\n") != std::string::npos ||
          a.output == "I/O error\r\n") {
        reach.lost.insert(tag);
      }
    }
  }
  return reach;
}

std::string DiffBench::Disagreement(const DiffFile& file) {
  const std::string& folder = box_.folder();
  size_t count = file.lines.size();
  std::string control = RenderPrefix(file, folder, count);
  Answer f = Quorin(control, {"F"});
  // The checker reads the file from the folder, so the whole text must be there, not a prefix.
  box_.WriteControl(control);
  CheckRun check = RunProgram(checker_, {"quorin.Ctl"}, folder);
  std::vector<Found> found = Findings(check.output);
  auto has = [&](size_t line, const std::string& severity, const std::string& text) {
    return std::any_of(found.begin(), found.end(), [&](const Found& x) {
      return x.line == line && x.severity == severity && x.text.find(text) != std::string::npos;
    });
  };
  const std::string stops = "quorin stops with \"";
  size_t errors = std::count_if(found.begin(), found.end(),
                                [](const Found& x) { return x.severity == "error"; });
  // Warnings alone must leave the exit code at 0.
  if (check.exitCode != (errors > 0 ? 1 : 0)) return "the checker's exit code is not its errors'";

  // Where quorin stops: the shortest prefix of lines that gives its message; the end of the
  // file, as the checker counts it, for "Missing parameters".
  std::string message = f.exitCode == 1 ? FirstLine(f.output) : "";
  std::set<size_t> allowed;  // lines whose errors are the stop's or a lost topic's
  if (!message.empty()) {
    ++stopped;
    size_t stopLine = count;
    // "Missing parameters" cannot be searched for this way: prefixes too short to hold the
    // settings give it as well, so the search would settle on an early line. Its line is taken
    // from the checker's own finding below.
    if (message != "Missing parameters") stopLine = FirstPrefix(file, message, true);
    for (const Found& x : found) {
      if (message == "Missing parameters" && x.text.find(stops + message) != std::string::npos) {
        stopLine = x.line;
      }
    }
    if (!has(stopLine, "error", stops + message + "\"")) {
      return "quorin stops with \"" + message + "\" at line " + std::to_string(stopLine) +
             ", where the checker has no such error";
    }
    allowed.insert(stopLine);
  }
  for (const Found& x : found) {
    // When quorin answers, allowed is still empty, so any claim of a stop is a disagreement.
    if (x.severity == "error" && x.text.find(stops) != std::string::npos &&
        allowed.count(x.line) == 0) {
      return "the checker says quorin stops at line " + std::to_string(x.line) +
             (message.empty() ? ", but quorin answers" : ", but quorin stops elsewhere");
    }
  }

  if (message.empty()) {
    // The shortest prefix that no longer gives "Missing parameters" ends at the line that
    // completes the settings.
    size_t settingsEnd = FirstPrefix(file, "Missing parameters", false);
    Reach reach = AskEverything(file, settingsEnd);
    for (const Piece& p : Pieces(file, folder)) {
      // Headings within the settings are not skipped: no request may reach them, and then the
      // checker must warn there.
      if (p.kind == Piece::kBroken || (p.kind == Piece::kTopic && p.line <= settingsEnd)) continue;
      const std::set<size_t>& reached = p.kind == Piece::kHeading ? reach.lists : reach.topics;
      unreached += reached.count(p.line) == 0;
      // The empty text matches any warning on the line; its wording is not compared.
      if (reached.count(p.line) == 0 && !has(p.line, "warning", "")) {
        return "no request reaches the " +
               std::string(p.kind == Piece::kHeading ? "list" : "topic") + " of line " +
               std::to_string(p.line) + ", and the checker has no warning there";
      }
    }
    lost += static_cast<int64_t>(reach.lost.size());
    for (size_t line : reach.lost) {
      if (!has(line, "error", "")) {
        return "quorin answers the topic of line " + std::to_string(line) +
               " with \"* Lost in Space\" or \"I/O error\", and the checker has no error there";
      }
      allowed.insert(line);
    }
  }
  // Every error is one of those, or the BASEPATH line that loses every document.
  for (const Found& x : found) {
    if (x.severity != "error" || allowed.count(x.line) > 0) continue;
    // The test against count comes first because a finding may name a line past the last one, and
    // lines[x.line - 1] would then be out of range.
    bool basePath = x.line <= count &&
                    Upper(Expanded(file.lines[x.line - 1], folder, x.line)).find("BASEPATH") !=
                        std::string::npos &&
                    (x.text.find("BASEPATH") != std::string::npos ||
                     x.text.find("document folder") != std::string::npos);
    if (!basePath) {
      return "an error at line " + std::to_string(x.line) +
             " that is neither where quorin stops nor a topic quorin answers with \"* Lost in "
             "Space\": " + x.text;
    }
  }
  return RobotDisagreement();
}

std::string DiffBench::Shrunk(DiffFile file) {
  // One pass from the last line to the first: erasing line i moves only the lines behind it, which
  // have been tried already. The test in the loop header comes before the decrement takes effect,
  // so i ends at 0 without wrapping round.
  for (size_t i = file.lines.size(); i-- > 0;) {
    DiffFile smaller = file;
    smaller.lines.erase(smaller.lines.begin() + static_cast<long>(i));
    smaller.ends.erase(smaller.ends.begin() + static_cast<long>(i));
    // Any disagreement keeps the smaller file, even one other than the first. Tags and line
    // numbers follow the new positions, and each trial also adds to the bench's counters.
    if (!Disagreement(smaller).empty()) file = smaller;
  }
  return Disagreement(file) + "\n  control file: " + Escaped(Render(file));
}

std::string Escaped(const std::string& bytes) {
  std::string out = "\"";
  // Unsigned, so bytes from 0x80 up reach the hex branch as two digits: 0xEF becomes \xEF.
  for (unsigned char c : bytes) {
    if (c == '\r') {
      out += "\\r";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 32 || c >= 127) {
      char hex[8];
      snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}
