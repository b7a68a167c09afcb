// quorin-freq.exe's end-to-end harness: sandboxes, session files and runs of the real programs.
#include "tests/windows/freq_harness.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// The topic "v.32bis" holds a dot itself, so a request such as FAQ.mail.v.32bis shows that a name
// is not simply split at its last dot.
const char* const kCatalogue[] = {
    "[general] General questions",
    "  hours hours.txt When the board is up",
    "  rules rules.txt House rules",
    "[mail] Netmail and echomail",
    "  netmail netmail.txt Sending netmail",
    "  v.32bis modem.txt Modems of old",
};

// Sets the variables for the next child; the old values come back when it is destroyed.
class Environment {
 public:
  // The old value is read before it is overwritten. A length of 0 means the variable was unset or
  // empty; either way it counts as not had and is removed again at the end.
  void Set(const std::string& name, const std::string& value) {
    char old[32768];
    DWORD length = GetEnvironmentVariableA(name.c_str(), old, sizeof old);
    saved_.push_back({name, length > 0 && length < sizeof old, std::string(old, length)});
    SetEnvironmentVariableA(name.c_str(), value.c_str());
  }
  // Undone from the last to the first, because a name may be set twice. With TMP saved first as
  // the caller's value and then as the box's tmp folder, going backwards ends on the caller's
  // value; a null pointer deletes the variable.
  ~Environment() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      SetEnvironmentVariableA(it->name.c_str(), it->had ? it->value.c_str() : nullptr);
    }
  }

 private:
  struct Saved {
    std::string name;
    bool had;
    std::string value;
  };
  std::vector<Saved> saved_;
};

}  // namespace

// Whichever build is passed, it is installed as quorin-freq.exe, the name Run starts. No control
// file or session file exists yet: a test that needs them calls WriteControl and Request first.
FreqWinBox::FreqWinBox(const char* freqBinary) : box_("", "quorin.exe") {
  box_.AddProgram(freqBinary, "quorin-freq.exe");
  for (const char* folder : {"docs", "tmp", "inb", "outb"}) box_.MakeFolder(folder);
  Write("docs\\hours.txt", "The board is up day and night.\r\nSysop chat 20:00-22:00.\r\n");
  Write("docs\\rules.txt", "Be kind.\nNo binaries in netmail.\n");
  Write("docs\\netmail.txt", "Write to the sysop at 2:5020/2.\r\n");
  Write("docs\\modem.txt", "9600 bit/s.\r\n");
}

void FreqWinBox::WriteControl(const std::vector<std::string>& extraSettings) const {
  std::vector<std::string> lines = extraSettings;
  lines.push_back("MAILPATH " + folder() + "mail\\");
  lines.push_back("BASEPATH " + folder() + "docs\\");
  lines.insert(lines.end(), std::begin(kCatalogue), std::end(kCatalogue));
  Write("QUORIN.CTL", CrLf(lines));
}

// The response list is named but not created, so a test can tell by its existence whether the run
// wrote one.
void FreqWinBox::Request(const std::string& requestList) const {
  Write("inb\\d63eb39d.req", requestList);
  Write("outb\\139c0001.srf",
        "Sysop Ann User\nAKA 2:5020/1@fidonet\nBaud 115200\nTime -1\n"
        "RequestList " + Path("inb\\d63eb39d.req") + "\n"
        "ResponseList " + Path("outb\\139c0001.rsp") + "\n"
        "RemoteStatus UNPROTECTED\nSystemStatus LISTED\nCallerID 127.0.0.1\nSessionType OTHER\n");
}

FreqWinResult FreqWinBox::Run(std::vector<std::string> args,
                              const FreqWinOptions& options) const {
  if (args.empty()) args.push_back(Path("outb\\139c0001.srf"));
  std::string line = "\"" + Path("quorin-freq.exe") + "\"";
  // Words are joined without quotation marks, so one that holds a blank would reach the program as
  // two.
  for (const std::string& arg : args) line += " " + arg;
  Environment environment;
  std::string temp = options.temporaryFolder.empty() ? Path("tmp") : options.temporaryFolder;
  environment.Set("TMP", temp);
  environment.Set("TEMP", temp);
  // Set after TMP and TEMP, so an entry here for either of them wins.
  for (const auto& [name, value] : options.environment) environment.Set(name, value);

  return box_.RunLogged(line);
}

// Puts the destination between the command letter and the rest: "S -S general -C hours" runs as
// "S", the path of .answer, then "-S general -C hours". The tail must not be empty, or substr(1)
// throws.
std::string FreqWinBox::QuorinAnswer(const std::string& tail) const {
  std::string letter = tail.substr(0, 1);
  Write(".answer", "");
  box_.Run(letter + " " + Path(".answer") + tail.substr(1));
  std::string answer = Read(".answer");
  DeleteFileA(Path(".answer").c_str());
  return answer;
}

std::vector<std::string> FreqWinBox::ListLines() const {
  std::vector<std::string> lines;
  std::istringstream in(Read("outb\\139c0001.rsp"));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> FreqWinBox::SentNames() const {
  std::vector<std::string> names;
  for (const std::string& line : ListLines()) {
    // Lines with another first character, such as another processor's "+" line, are not counted as
    // sent.
    if (!line.empty() && line[0] == '-') names.push_back(BaseName(line));
  }
  return names;
}

std::vector<std::string> FreqWinBox::TemporaryFolders() const {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(Path("tmp"))) {
    names.push_back(e.path().filename().string());
  }
  // A directory iterator gives its entries in no fixed order; sorted, they can be compared with a
  // literal list. Plain files in tmp are listed too.
  std::sort(names.begin(), names.end());
  return names;
}
