// Fuzz target: a whole run of the program over an arbitrary control file, through the real
// entry, on the in-memory host, whose HostExit jumps back here. The input chooses the command
// letter, the options, the destination's prior content, whether documents exist, where reads
// are split and which read or write fails; the list and topic requested are taken from the
// control file itself, so that they are often found.
//
// Checked after each run: it ended through HostExit with 0 or 1; standard output is empty or
// one known message; the destination begins with its prior content (after the character-26
// cut), and unchanged on a message; the answer has the shape of its command (heading lines,
// topic lines, the not-found lines, the separator, the document copied exactly); DisplayLine
// is empty, begins with "[", holds ": " or was cut at 255.
//
// Input: byte 0 command and whether dest exists; byte 1 flags; byte 2 list pick; byte 3 topic
// pick; byte 4 failing call; byte 5 read-chunk count n; n chunk sizes; the control file.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/run_state.h"
#include "control/catalogue.h"
#include "control/settings.h"
#include "core/text_file.h"
#include "fuzz/line_model.h"
#include "fuzz/memory_host.h"

int QuorinMain(int argc, char** argv);

namespace {

const char* const kControl = "/q/quorin.Ctl";
const char* const kDest = "/q/dest";
const char* const kMessages[] = {"Can't open dest file", "Invalid parameter",
                                 "Can't open .CTL-file!", "Invalid address",
                                 "Invalid path to *.MSG", "Invalid path to document base",
                                 "Missing parameters"};

[[noreturn]] void Failed(const char* what) {
  fprintf(stderr, "property failed: %s\n", what);
  abort();
}
void Check(bool ok, const char* what) {
  if (!ok) Failed(what);
}

std::string Upper(std::string s) {
  for (char& c : s) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  }
  return s.substr(0, 255);
}

// A word for the command line: no character of code 0 to 32, never empty.
std::string WordAt(const std::string& text, size_t from, char stop) {
  std::string word;
  for (size_t i = from; i < text.size() && word.size() < 300; ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c <= 32 || text[i] == stop) break;
    word += text[i];
  }
  return word.empty() ? "NOPE" : word;
}

std::string PickList(const std::string& control, uint8_t pick) {
  std::vector<size_t> brackets;
  for (size_t i = 0; i < control.size(); ++i) {
    if (control[i] == '[') brackets.push_back(i + 1);
  }
  size_t k = pick % (brackets.size() + 1);
  return k == brackets.size() ? "NOPE" : WordAt(control, brackets[k], ']');
}

std::string PickTopic(const std::string& control, uint8_t pick) {
  std::vector<std::string> lines = ModelLines(control);
  size_t k = pick % (lines.size() + 1);
  if (k == lines.size()) return "NOPE";
  const std::string& line = lines[k];
  size_t start = 0;
  while (start < line.size() && static_cast<unsigned char>(line[start]) <= 32) ++start;
  return WordAt(line, start, '\0');
}

std::vector<std::string> SplitLines(const std::string& answer) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < answer.size()) {
    size_t end = answer.find("\r\n", at);
    Check(end != std::string::npos, "the answer ends with a line end");
    lines.push_back(answer.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

bool Begins(const std::string& s, const std::string& prefix) {
  return s.compare(0, prefix.size(), prefix) == 0;
}

// A topic line for the topic: topic, ": " and the description, cut at 255.
bool IsTopicLine(const std::string& line, const std::string& topic) {
  return line.size() <= 255 && Begins(line, (topic + ": ").substr(0, 255));
}

bool IsHeadingLine(const std::string& line) {
  return line.size() <= 255 && Begins(line, "[") &&
         (line.find("] ") != std::string::npos || line.size() == 255);
}

void ResetProgramState() {
  PendingFailure = 0;
  TransferFailed = false;
  StandardOutput.mode = TextFileMode::kClosed;
  ControlFile.mode = TextFileMode::kClosed;
  DestFile.mode = TextFileMode::kClosed;
  Settings = SettingsValues{ShortText{}, ShortText{}, kDefaultAddress, ShortText{}};
  DisplayLine = ShortText{};
  TopicFile = ShortText{};
  ListName = ShortText{};
  TopicName = ShortText{};
  CommandLetter = 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 6) return 0;
  const char letters[] = "FLSflsX";
  char letter = letters[data[0] % 7];
  bool destMissing = (data[0] / 7) % 8 == 7;
  uint8_t flags = data[1];
  size_t n = data[5] & 7;
  if (size < 6 + n) return 0;
  std::string control(reinterpret_cast<const char*>(data) + 6 + n, size - 6 - n);

  MemoryHostConfig config;
  config.readChunks.assign(data + 6, data + 6 + n);
  config.openUnknown = (flags & 4) != 0;
  config.fallbackDocument = control;
  if (flags & 16) config.failRead = 1 + data[4] % 8;
  if (flags & 32) config.failWrite = 1 + data[4] % 8;
  bool faults = (flags & 48) != 0;
  bool destDevice = (flags & 8) != 0;
  const char* const priors[] = {"", "old\r\n", "old\r\n\x1a", "x\x1ay"};
  std::string prior = priors[flags & 3];

  std::string list = PickList(control, data[2]);
  std::string topic = PickTopic(control, data[3]);
  std::vector<std::string> options;
  switch (flags >> 6) {
    case 0: options = {"-S", list, "-C", topic}; break;
    case 1: options = {"-c", topic, "-s", list}; break;
    case 2: options = {"-S", "-C", topic, "W"}; break;
    default: options = {"-s", "-S", list, "-c"}; break;
  }
  // What the options leave, by the option rules: a waiting option takes the next non-option.
  std::string wantList, wantTopic;
  int waiting = 0;  // 1: list name, 2: topic
  for (const std::string& option : options) {
    std::string word = Upper(option);
    if (word == "-S") {
      waiting = 1;
    } else if (word == "-C") {
      waiting = 2;
    } else {
      if (waiting == 1) wantList = word;
      if (waiting == 2) wantTopic = word;
      waiting = 0;
    }
  }
  std::vector<std::string> words = {std::string(1, letter), kDest};
  words.insert(words.end(), options.begin(), options.end());

  MemoryHostReset(config);
  MemoryHostPut(kControl, control);
  if (!destMissing) MemoryHostPut(kDest, prior, destDevice);
  MemoryHostSetArguments(words);
  ResetProgramState();

  char program[] = "/q/quorin";
  char* argv[] = {program, nullptr};
  if (setjmp(MemoryHostExitPoint) == 0) {
    QuorinMain(1, argv);
    Failed("the run returned without ending through HostExit");
  }

  int code = MemoryHostExitCode;
  const std::string& out = MemoryHostStandardOutput();
  const std::string dest = destMissing ? std::string() : MemoryHostGet(kDest);
  std::string display(DisplayLine.chars, DisplayLine.length);
  Check(display.empty() || IsHeadingLine(display) || display.find(": ") != std::string::npos ||
            display.size() == 255,
        "DisplayLine is empty, a heading, holds \": \" or was cut at 255");
  Check(code == 0 || code == 1, "exit code 0 or 1");

  if (code == 0) {
    Check(out.empty(), "nothing on standard output at exit 0");
  } else {
    bool known = out.empty() && faults;
    for (const char* m : kMessages) known = known || out == std::string(m) + "\r\n";
    known = known || (faults && out == "I/O error\r\n");
    Check(known, "standard output holds one known message");
  }
  bool upperLetter = letter == 'F' || letter == 'L' || letter == 'S' || letter == 'f' ||
                     letter == 'l' || letter == 's';
  if (!upperLetter || destMissing) Check(code == 1, "no command ran: exit 1");
  if (destMissing) return 0;

  std::string opened = destDevice ? prior : ModelAfterAppendOpen(prior);
  if (code == 1 && !faults) {
    Check(dest == prior, "a failed run leaves the destination unchanged");
    return 0;
  }
  if (dest == prior) return 0;
  Check(Begins(dest, opened), "the destination keeps its prior content");
  if (faults) return 0;  // under a lost read or write the answer may stop anywhere

  std::string answer = dest.substr(opened.size());
  std::vector<std::string> lines = SplitLines(answer);
  char command = Upper(std::string(1, letter))[0];
  if (command == 'F') {
    for (const std::string& line : lines) Check(IsHeadingLine(line), "F writes heading lines");
    return 0;
  }
  std::string request = command == 'L' && !wantTopic.empty() ? wantTopic : wantList;
  Check(!lines.empty(), "L and S always answer");
  if (lines[0] == "FAQ List [" + request + "] not found") {
    Check(lines.size() == 1, "a missing list is the only line");
    return 0;
  }
  Check(!request.empty(), "an empty list name is never found");
  std::string heading = ("[" + request + "]").substr(0, 255);
  if (command == 'L') {
    Check(Begins(lines[0], heading) && IsHeadingLine(lines[0]), "L begins with the list's heading");
    for (size_t i = 1; i < lines.size(); ++i) {
      Check(lines[i].find(": ") != std::string::npos || lines[i].size() == 255,
            "L's topic lines hold \": \" or were cut at 255");
      Check(!Begins(lines[i], "["), "a topic line never begins with \"[\"");
    }
    return 0;
  }
  if (lines[0] == "Topic '" + wantTopic + "' not found!") {
    Check(lines.size() == 1, "a missing topic is the only line");
    return 0;
  }
  Check(!wantTopic.empty() && IsTopicLine(lines[0], wantTopic), "S begins with the topic's line");
  Check(lines.size() >= 2 && lines[1] == "--------------------", "S's separator line");
  size_t docStart = opened.size() + lines[0].size() + 2 + 22;
  std::string copied = dest.substr(docStart);
  std::string path(Settings.BasePath.chars, Settings.BasePath.length);
  path += std::string(TopicFile.chars, TopicFile.length);
  // A path cut to 255 characters would name another file, so it is not opened.
  bool opens = !path.empty() && path.size() <= 255 && path.find('\0') == std::string::npos && path != kDest &&
               (config.openUnknown || path == kControl);
  if (!opens) {
    Check(copied == "* Lost in Space\r\n", "a document that does not open is lost in space");
    return 0;
  }
  Check(copied == ModelCopy(ModelLines(control), 0), "the document is copied line by line");
  return 0;
}
