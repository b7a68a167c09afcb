// quorin-post's end-to-end harness: sandboxes, runs of the real programs, packets read back.
#include "tests/post/post_harness.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <iterator>

namespace fs = std::filesystem;

namespace {

// The tests' expected subjects and origin lines quote these titles, so a change here must be made
// there too.
const char* const kCatalogue[] = {
    "[general] General questions",
    "  hours hours.txt When the board is up",
    "  rules rules.txt Rules of this echo",
    "[mail] Netmail and echomail",
    "  netmail netmail.txt Sending netmail",
};

struct tm LocalNow() {
  time_t now = time(nullptr);
  struct tm parts;
  localtime_r(&now, &parts);
  return parts;
}

}  // namespace

PostBox::PostBox(const char* postBinary)
    : CompanionBox(postBinary ? postBinary : QUORIN_POST_BINARY, "quorin-post") {
  for (const char* folder : {"out", "mail"}) fs::create_directories(Path(folder));
  // Set outright, because the mode of a new folder depends on the umask: with a umask of 0 every
  // user could write out/, and quorin-post refuses such a folder.
  fs::permissions(Path("out"), fs::perms::owner_all | fs::perms::group_read |
                                   fs::perms::group_exec | fs::perms::others_read |
                                   fs::perms::others_exec);
  Write("docs/hours.txt", "The board is up day and night.\r\nSysop chat 20:00-22:00.\r\n");
  // Rules 1 to 9 take 51 bytes each and 10 to 40 take 52, 2071 in all: more than two parts of 1024
  // bytes hold, so a test with POSTSIZE 1024 gets a third part.
  std::string rules;
  for (int i = 1; i <= 40; ++i) {
    rules += "Rule " + std::to_string(i) + ": be kind to the other readers of this echo.\n";
  }
  Write("docs/rules.txt", rules);
  Write("docs/netmail.txt", "Write to the sysop at 2:5020/2.\r\n");
}

void PostBox::WriteControl(const std::vector<std::string>& extraSettings) const {
  std::vector<std::string> settings = {"ADDRESS 2:5020/2", "POSTPATH " + folder() + "/out/"};
  settings.insert(settings.end(), extraSettings.begin(), extraSettings.end());
  WriteControlFile(settings, {std::begin(kCatalogue), std::end(kCatalogue)});
}

PostResult PostBox::Run(std::vector<std::string> args,
                        const std::vector<std::string>& environment) const {
  CompanionRunOptions options;
  options.environment = environment;
  return RunCompanion(args, options);
}

std::vector<std::string> PostBox::OutNames() const { return box_.Names("out"); }

std::vector<std::string> PostBox::Packets() const {
  std::vector<std::string> packets;
  for (const std::string& name : OutNames()) {
    // Eight characters and the ending, as in 00000001.pkt. The length is tested first because
    // substr(8) throws on a name shorter than that.
    if (name.size() == 12 && name.substr(8) == ".pkt") packets.push_back(name);
  }
  return packets;
}

std::vector<PostedMessage> PostBox::AllMessages() const {
  std::vector<PostedMessage> all;
  // Messages of a packet that is not whole are included as far as they could be read; a test that
  // cares checks whole itself.
  for (const std::string& name : Packets()) {
    PacketRead packet = ReadPacket(Read("out/" + name));
    all.insert(all.end(), packet.messages.begin(), packet.messages.end());
  }
  return all;
}

std::string TodayText() {
  struct tm t = LocalNow();
  char text[16];
  strftime(text, sizeof text, "%Y-%m-%d", &t);
  return text;
}

// tm_wday counts from Sunday as 0. Adding 6 modulo 7 moves the start to Monday: Monday 1 becomes
// 0, Sunday 0 becomes 6.
int TodayWeekDay() { return (LocalNow().tm_wday + 6) % 7; }
int TodayMonthDay() { return LocalNow().tm_mday; }
