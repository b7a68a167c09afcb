// The sysop's installation of sysop_box.h.
#include "tests/windows/sysop_box.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

// Binary mode keeps the CR LF and NUL bytes as stored. A path that cannot be opened gives an empty
// string, the same as an empty file.
std::string ReadOutside(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Changes this process's own environment, which a program started later without an environment of
// its own inherits. TMP goes with TEMP because Windows looks at TMP first when it picks the
// temporary folder.
RunSetting::RunSetting(const std::string& name, const std::string& value) {
  std::vector<std::string> names = {name};
  if (name == "TEMP") names.push_back("TMP");
  for (const std::string& n : names) {
    std::string before(32768, '\0');
    DWORD length = GetEnvironmentVariableA(n.c_str(), before.data(), 32768);
    // On success the length leaves out the NUL; when the buffer is too small it is the size
    // needed, so 32768 or more means that nothing usable was copied.
    bool had = length > 0 && length < 32768;
    before.resize(had ? length : 0);
    old_.push_back({n, had, before});
    SetEnvironmentVariableA(n.c_str(), value.c_str());
  }
}

// Puts the old values back in reverse order; a null value deletes a variable that had none.
RunSetting::~RunSetting() {
  for (auto it = old_.rbegin(); it != old_.rend(); ++it) {
    SetEnvironmentVariableA(it->name.c_str(), it->had ? it->value.c_str() : nullptr);
  }
}

SysopBox::SysopBox(const std::string& folder, const char* companion,
                   const std::string& companionName, const std::string& quorinName)
    : box_(folder, quorinName) {
  box_.AddProgram(companion, companionName);
  box_.MakeFolder("DOCS");
  box_.MakeFolder("MAIL");
  for (const char* name : {"about.txt", "hours.txt", "rules.txt"}) {
    box_.Write(std::string("DOCS\\") + name,
               ReadOutside(std::string(QUORIN_SOURCE_TREE) + "/examples/docs/" + name));
  }
}

void SysopBox::WriteControl(const std::vector<std::string>& settings) const {
  // A path with a blank is written by its short name, as the manual tells.
  std::string written = folder().find(' ') == std::string::npos ? folder() : ShortPath(folder());
  // The settings must stand before the first [section] line, where the catalogue begins.
  std::vector<std::string> lines = settings;
  lines.push_back("MAILPATH " + written + "MAIL\\");
  lines.push_back("BASEPATH " + written + "DOCS\\");
  lines.push_back("[general] General information");
  lines.push_back("about about.txt Who we are");
  lines.push_back("hours hours.txt When we are open");
  lines.push_back("rules rules.txt The rules");
  Write("QUORIN.CTL", CrLf(lines));
}

void SysopBox::Toss() const {
  std::string fixtures = std::string(QUORIN_SOURCE_TREE) + "/tests/robot/fixtures/";
  Write("MAIL\\1.msg", ReadOutside(fixtures + "highwater-1.msg"));
  Write("MAIL\\2.msg", ReadOutside(fixtures + "request.msg"));
}

// The names are sorted as text, so 10.msg comes before 2.msg, and a folder in MAIL is listed too.
std::vector<std::string> SysopBox::MailNames() const {
  std::vector<std::string> names;
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA(Path("MAIL\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    std::string name = found.cFileName;
    if (name != "." && name != "..") names.push_back(name);
  } while (FindNextFileA(search, &found));
  FindClose(search);
  std::sort(names.begin(), names.end());
  return names;
}

// CreateFileA, which takes paths longer than MAX_PATH here, as the C runtime's streams do not.
void SysopBox::Write(const std::string& relative, const std::string& bytes) const {
  HANDLE file = CreateFileA(Path(relative).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  DWORD put = 0;
  // The order of the && matters: put is compared only after WriteFile has filled it in, so a short
  // write counts as a failure as well.
  bool written = file != INVALID_HANDLE_VALUE &&
                 WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &put, nullptr) &&
                 put == bytes.size();
  if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
  if (!written) throw std::runtime_error("cannot write " + Path(relative));
}

// Without the quotes a command line would be split at the blank in the path.
std::string SysopBox::Program(const std::string& name) const {
  std::string path = Path(name);
  return path.find(' ') == std::string::npos ? path : "\"" + path + "\"";
}

LoggedRun SysopBox::Run(const std::string& commandLine) const {
  std::string logName = Path("run.log");
  SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
  HANDLE log = CreateFileA(logName.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                           &inherit, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (log == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot create " + logName);
  HANDLE before = GetStdHandle(STD_ERROR_HANDLE);
  // The standard error handle belongs to the whole process, so two runs must not overlap.
  SetStdHandle(STD_ERROR_HANDLE, log);
  WinRun r = box_.RunLine(commandLine);
  // Restored before the log is closed, so that the process is not left with a closed handle. The
  // log must be closed before DeleteFileA, because it was opened without FILE_SHARE_DELETE.
  SetStdHandle(STD_ERROR_HANDLE, before);
  CloseHandle(log);
  LoggedRun result{r.exitCode, r.output, box_.Read("run.log")};
  DeleteFileA(logName.c_str());
  return result;
}

// The result has at least the given length and may pass it by up to eight characters: with a base
// of 25, a last part of 5 and a length of 60, four steps of nine give 66.
std::string DeepFolder(size_t length, const std::string& last) {
  std::string folder = "C:\\QUORIN-TESTS\\deep" + std::to_string(GetCurrentProcessId()) + "\\";
  while (folder.size() + last.size() < length) folder += "abcdefgh\\";
  return folder + last;
}

// The result has exactly the given length, its closing backslash included. The length must exceed
// the base by at least two, or the unsigned subtraction leaves no room for a name.
std::string FolderOfLength(size_t length) {
  std::string folder = "C:\\QUORIN-TESTS\\long" + std::to_string(GetCurrentProcessId()) + "\\";
  while (folder.size() + 9 + 2 <= length) folder += "abcdefgh\\";
  // The loop leaves 2 to 10 characters, so the last name has 1 to 9: for a base of 25 and a length
  // of 60 it stops at 52, and seven x and a backslash make 60.
  return folder + std::string(length - folder.size() - 1, 'x') + "\\";
}

// The path must exist, since Windows looks the short name up on the disk; a failure gives an empty
// string.
std::string ShortPath(const std::string& path) {
  std::string shortName(32768, '\0');
  DWORD length = GetShortPathNameA(path.c_str(), shortName.data(), 32768);
  if (length == 0 || length >= 32768) return std::string();
  shortName.resize(length);
  return shortName;
}
