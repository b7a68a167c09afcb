// The answer folder on Windows: TEMP or the program's folder, as written or by its short name.
#include "companion/answer_folder.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "companion/companion_calls_win32.h"
#include "companion/program_path.h"
#include "core/host.h"
#include "core/profile.h"

namespace {

// A path may hold 32,767 characters.
constexpr DWORD kLongestPath = 32768;

// An empty path stays empty: a lone "\" would turn a failed lookup into the root of the drive.
std::string WithEnd(std::string path) {
  if (!path.empty() && path.back() != '\\' && path.back() != '/') path += '\\';
  return path;
}

// quorin takes every byte up to a blank or a control character as its word.
bool HasBlank(const std::string& path) {
  for (char c : path) {
    // Without the cast, bytes from 128 up would be negative where char is signed, and an accented
    // letter would count as a blank.
    if (static_cast<unsigned char>(c) <= 32 || c == 127) return true;
  }
  return false;
}

// With the robot's room of 43, a path may have at most kOpenNameLimit - 43 characters, its final
// separator included.
bool Fits(const std::string& path, size_t room) {
  return !path.empty() && !HasBlank(path) &&
         path.size() + room <= static_cast<size_t>(kOpenNameLimit);
}

std::string ShortName(const std::string& path) {
  std::string shortName(kLongestPath, '\0');
  DWORD length = GetShortPathNameA(path.c_str(), shortName.data(), kLongestPath);
  // 0 is a failure; a length that reaches the buffer's size is the room the call wanted, not the
  // length of a name it wrote.
  if (length == 0 || length >= kLongestPath) return std::string();
  shortName.resize(length);
  return WithEnd(shortName);
}

std::string TempFolder() {
  std::string temp(MAX_PATH + 1, '\0');
  DWORD length = winseam::TempPath(MAX_PATH + 1, temp.data());
  // A failure or a path too long for the buffer leaves an empty string, which Fits refuses and
  // WhyNot reports as "cannot be told".
  temp.resize(length > 0 && length <= MAX_PATH ? length : 0);
  return WithEnd(temp);
}

std::string ProgramFolder() {
  std::string self = ProgramPath();
  // The colon counts too, so "C:quorin.exe" gives "C:" and "C:\Q\quorin.exe" gives "C:\Q\".
  size_t end = self.find_last_of("\\/:");
  return end == std::string::npos ? std::string() : self.substr(0, end + 1);
}

// Why neither form of the folder will do.
std::string WhyNot(const std::string& path, const std::string& shortName) {
  if (path.empty()) return "cannot be told";
  // Called only once Fits has refused both forms, so a path that is not empty and has no blank
  // must be too long.
  std::string why = path + (HasBlank(path) ? " holds a blank" : " is too long");
  if (shortName.empty()) return why + " and has no short name";
  return why + ", as does its short name " + shortName +
         (HasBlank(shortName) ? " (a blank)" : " (too long)");
}

}  // namespace

AnswerFolder FindAnswerFolder(size_t room) {
  AnswerFolder found;
  std::string temp = TempFolder();
  std::string program = ProgramFolder();
  // Both short names outlive the loop because the message at the end tells why each failed.
  std::string tempShort;
  std::string programShort;
  for (const std::string* folder : {&temp, &program}) {
    if (Fits(*folder, room)) {
      found.path = *folder;
      return found;
    }
    std::string& shortName = folder == &temp ? tempShort : programShort;
    if (!folder->empty()) shortName = ShortName(*folder);
    if (Fits(shortName, room)) {
      found.path = shortName;
      return found;
    }
  }
  found.why = "neither TEMP nor the program's folder can be part of quorin's command line, "
              "whose words end at a blank, within the " + std::to_string(kOpenNameLimit) +
              " characters of a name quorin opens: TEMP " + WhyNot(temp, tempShort) +
              "; the program's folder " + WhyNot(program, programShort) +
              "; set TEMP to a folder without blanks (such as C:\\TEMP\\)";
  return found;
}
