// quorin-freq's end-to-end harness: sandboxes, session files and runs of the real programs.
#include "tests/freq/freq_harness.h"

#include <algorithm>
#include <chrono>
#include <iterator>
#include <filesystem>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Two lists, general and mail, with topics indented below them. The files named here are the ones
// the constructor puts in docs/, and the two must stay in step: quorin-freq does not start when
// the control file has errors, as with its documents gone. The topic v.32bis has a dot in its own
// name.
const char* const kCatalogue[] = {
    "[general] General questions",
    "  hours hours.txt When the board is up",
    "  rules rules.txt House rules",
    "  faq   faq.txt   Questions asked often",
    "[mail] Netmail and echomail",
    "  netmail netmail.txt Sending netmail",
    "  v.32bis modem.txt Modems of old",
};

}  // namespace

// Lays out folders and documents only. A test still has to call WriteControl and Request before a
// run can answer anything.
FreqBox::FreqBox(const char* freqBinary)
    : CompanionBox(freqBinary ? freqBinary : QUORIN_FREQ_BINARY, "quorin-freq") {
  fs::create_directories(Path("inb"));
  fs::create_directories(Path("outb"));
  Write("docs/hours.txt", "The board is up day and night.\r\nSysop chat 20:00-22:00.\r\n");
  Write("docs/rules.txt", "Be kind.\nNo binaries in netmail.\n");
  Write("docs/faq.txt", "Ask the sysop.\r\n");
  Write("docs/netmail.txt", "Write to the sysop at 2:5020/2.\r\n");
  Write("docs/modem.txt", "9600 bit/s.\r\n");
}

// Call this before WriteStandIn, which copies the quorin.Ctl written here.
void FreqBox::WriteControl(const std::vector<std::string>& extraSettings) const {
  WriteControlFile(extraSettings, {std::begin(kCatalogue), std::end(kCatalogue)});
}

// Can be called again in the same box for another run. The names stay the same and the response
// list is not touched, so lines from an earlier run remain in it.
void FreqBox::Request(const std::string& requestList) const {
  Write("inb/d63eb39d.req", requestList);
  Write("outb/139c0001.srf",
        "Sysop Ann User\nAKA 2:5020/1@fidonet\nBaud 115200\nTime -1\n"
        "RequestList " + Path("inb/d63eb39d.req") + "\n"
        "ResponseList " + Path("outb/139c0001.rsp") + "\n"
        "RemoteStatus UNPROTECTED\nSystemStatus LISTED\nCallerID 127.0.0.1\nSessionType OTHER\n");
}

FreqResult FreqBox::Run(std::vector<std::string> args, const FreqRunOptions& options) const {
  if (args.empty()) args.push_back(Path("outb/139c0001.srf"));
  return RunCompanion(args, options);
}

std::vector<std::string> FreqBox::Listed() const {
  std::vector<std::string> paths;
  std::istringstream in(Read("outb/139c0001.rsp"));
  for (std::string line; std::getline(in, line);) {
    // Lines with another mark, such as a "+" line that was there before the run, are passed over.
    // "-/tmp/a/FAQ.TXT" gives "/tmp/a/FAQ.TXT".
    if (!line.empty() && line[0] == '-') paths.push_back(line.substr(1));
  }
  return paths;
}

std::vector<std::string> FreqBox::SentNames() const {
  std::vector<std::string> names;
  for (const std::string& path : Listed()) names.push_back(BaseName(path));
  return names;
}

std::vector<std::string> FreqBox::Tree() const {
  std::vector<std::string> entries;
  for (const auto& e : fs::recursive_directory_iterator(folder())) {
    std::string relative = e.path().string().substr(folder().size() + 1);
    // Leaves out what is inside tmp/, but the folder itself has no slash yet at this point and so
    // stays in as "tmp/".
    if (relative.rfind("tmp/", 0) == 0) continue;
    if (e.is_regular_file()) {
      relative += ' ';
      // The size stands in for the content, so a change that keeps a file's length does not show.
      relative += std::to_string(e.file_size());
    } else {
      relative += '/';
    }
    entries.push_back(relative);
  }
  // The iterator's order is unspecified; sorted, two trees can be compared directly.
  std::sort(entries.begin(), entries.end());
  return entries;
}

// Plain files and links lying in tmp/ are named as well, not folders alone.
std::vector<std::string> FreqBox::TemporaryFolders() const { return box_.Names("tmp"); }

void WriteStandIn(const FreqBox& box, const std::string& name, const std::string& script) {
  box.Write(name, script);
  // The script has to be executable to be run in quorin's place.
  fs::permissions(box.Path(name), fs::perms::owner_all);
  fs::copy_file(box.Path("quorin.Ctl"), box.Path(name + ".Ctl"),
                fs::copy_options::overwrite_existing);
  // An operator's edit of a minute ago: a control file written just now is not yet trusted.
  fs::last_write_time(box.Path(name + ".Ctl"),
                      fs::file_time_type::clock::now() - std::chrono::minutes(1));
}
