// A private folder's name and emptying, for the companions' Windows hosts.
#include "companion/private_folder_win32.h"

#include <cstdint>

#include "companion/answer_folder.h"
#include "companion/companion_calls_win32.h"

// Picks the base for a private folder, makes the folder there under a changing name and deletes
// the files in it. MakePrivateFolder puts its own backslash after the base, so trailing separators
// are cut here, but only down to three characters, which keeps "C:\" a drive's root. Emptying
// leaves the folder itself in place.
std::string PrivateFolderBase(size_t room, std::string* why) {
  AnswerFolder found = FindAnswerFolder(room);
  std::string base = found.path;
  while (base.size() > 3 && (base.back() == '\\' || base.back() == '/')) base.pop_back();
  if (base.empty() && why != nullptr) {
    *why = found.why.empty() ? "the folder for the answers is not a full path" : found.why;
  }
  return base;
}

namespace {

constexpr int kFolderAttempts = 100;

// Six letters and digits that differ from run to run and attempt to attempt.
std::string PrivateFolderSuffix(int attempt) {
  static const char kDigits[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  // The attempt number changes the mix for a retry even if the counter has not moved; the unsigned
  // arithmetic may wrap.
  uint64_t mix = static_cast<uint64_t>(winseam::Counter()) * 6364136223846793005u +
                 (static_cast<uint64_t>(winseam::ProcessId()) << 20) +
                 static_cast<uint64_t>(attempt) * 1442695040888963407u;
  std::string suffix;
  for (int i = 0; i < 6; ++i) {
    mix ^= mix >> 29;
    mix *= 0xBF58476D1CE4E5B9u;
    suffix += kDigits[mix % (sizeof kDigits - 1)];
  }
  return suffix;
}

}  // namespace

int MakePrivateFolder(const std::string& base, const std::string& prefix, std::string* path) {
  // Starting with the taken-name error lets the loop begin; another error ends it at once, and
  // after 100 taken names this one is returned.
  int error = ERROR_ALREADY_EXISTS;
  for (int attempt = 0; attempt < kFolderAttempts && error == ERROR_ALREADY_EXISTS; ++attempt) {
    std::string folder = base + "\\" + prefix + PrivateFolderSuffix(attempt);
    if (winseam::MakeFolder(folder.c_str())) {
      *path = folder;
      return 0;
    }
    error = LastWindowsError();
  }
  return error;
}

void EmptyPrivateFolder(const std::string& folder) {
  WIN32_FIND_DATAA found;
  HANDLE search = winseam::FindFirst((folder + "\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    // The "." and ".." entries are folders too and are skipped here; continue still runs the
    // FindNext in the loop's condition.
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) continue;
    winseam::Delete((folder + "\\" + found.cFileName).c_str());
  } while (winseam::FindNext(search, &found));
  winseam::FindEnd(search);
}
