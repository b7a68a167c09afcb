// quorin-freq's end-to-end harness: sandboxes, session files and runs of the real programs.
#include "tests/freq/freq_harness.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

constexpr int kRunLimitSeconds = 60;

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

FreqBox::FreqBox(const char* freqBinary) {
  fs::copy_file(freqBinary ? freqBinary : QUORIN_FREQ_BINARY, Path("quorin-freq"));
  fs::create_directories(Path("docs"));
  fs::create_directories(Path("tmp"));
  fs::create_directories(Path("inb"));
  fs::create_directories(Path("outb"));
  Write("docs/hours.txt", "The board is up day and night.\r\nSysop chat 20:00-22:00.\r\n");
  Write("docs/rules.txt", "Be kind.\nNo binaries in netmail.\n");
  Write("docs/faq.txt", "Ask the sysop.\r\n");
  Write("docs/netmail.txt", "Write to the sysop at 2:5020/2.\r\n");
  Write("docs/modem.txt", "9600 bit/s.\r\n");
}

void FreqBox::WriteControl(const std::vector<std::string>& extraSettings) const {
  std::string text;
  for (const std::string& line : extraSettings) text += line + "\r\n";
  text += "MAILPATH " + folder() + "/mail/\r\n";
  text += "BASEPATH " + folder() + "/docs/\r\n";
  for (const char* line : kCatalogue) text += std::string(line) + "\r\n";
  Write("quorin.Ctl", text);
}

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
  std::string program = Path("quorin-freq");
  std::vector<std::string> words = {program};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  std::string out = Path(".out"), err = Path(".err");
  pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int in = open("/dev/null", O_RDONLY);
    if (o < 0 || e < 0 || in < 0 || chdir(folder().c_str()) != 0) _exit(126);
    std::string tmpdir = options.temporaryFolder.empty() ? Path("tmp") : options.temporaryFolder;
    setenv("TMPDIR", tmpdir.c_str(), 1);
    dup2(in, 0);
    dup2(o, 1);
    dup2(e, 2);
    if (options.inheritedHandle >= 0) fcntl(options.inheritedHandle, F_SETFD, 0);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  FreqResult result;
  int status = 0;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kRunLimitSeconds);
  for (;;) {
    if (waitpid(child, &status, WNOHANG) == child) break;
    if (std::chrono::steady_clock::now() > deadline) {
      kill(child, SIGKILL);  // only the run this test started
      waitpid(child, &status, 0);
      result.log = "(hung: killed)\n";
      break;
    }
    usleep(2000);
  }
  if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  result.output = Read(".out");
  result.log += Read(".err");
  unlink(out.c_str());
  unlink(err.c_str());
  return result;
}

std::string FreqBox::QuorinAnswer(std::vector<std::string> args) const {
  std::string dest = Path(".answer");
  Write(".answer", "");
  args.insert(args.begin() + 1, dest);
  std::string program = Path("quorin");
  std::vector<char*> argv = {program.data()};
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t child = fork();
  if (child == 0) {
    int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  std::string answer = Read(".answer");
  unlink(dest.c_str());
  return answer;
}

std::vector<std::string> FreqBox::Listed() const {
  std::vector<std::string> paths;
  std::istringstream in(Read("outb/139c0001.rsp"));
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line[0] == '-') paths.push_back(line.substr(1));
  }
  return paths;
}

std::vector<std::string> FreqBox::Tree() const {
  std::vector<std::string> entries;
  for (const auto& e : fs::recursive_directory_iterator(folder())) {
    std::string relative = e.path().string().substr(folder().size() + 1);
    if (relative.rfind("tmp/", 0) == 0) continue;
    std::string size = e.is_regular_file() ? " " + std::to_string(e.file_size()) : "/";
    entries.push_back(relative + size);
  }
  std::sort(entries.begin(), entries.end());
  return entries;
}

std::vector<std::string> FreqBox::TemporaryFolders() const {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(Path("tmp"))) {
    names.push_back(e.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

void WriteStandIn(const FreqBox& box, const std::string& name, const std::string& script) {
  box.Write(name, script);
  fs::permissions(box.Path(name), fs::perms::owner_all);
  fs::copy_file(box.Path("quorin.Ctl"), box.Path(name + ".Ctl"),
                fs::copy_options::overwrite_existing);
}

int CountLines(const std::string& log, const std::string& text) {
  int count = 0;
  std::istringstream in(log);
  for (std::string line; std::getline(in, line);) {
    if (line.find(text) != std::string::npos) ++count;
  }
  return count;
}
