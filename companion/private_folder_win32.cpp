// A private folder's name and emptying, for the companions' Windows hosts.
#include "companion/private_folder_win32.h"

#include <cstdint>

#include "companion/companion_calls_win32.h"

std::string PrivateFolderSuffix(int attempt) {
  static const char kDigits[] = "abcdefghijklmnopqrstuvwxyz0123456789";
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

void EmptyPrivateFolder(const std::string& folder) {
  WIN32_FIND_DATAA found;
  HANDLE search = winseam::FindFirst((folder + "\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) continue;
    winseam::Delete((folder + "\\" + found.cFileName).c_str());
  } while (winseam::FindNext(search, &found));
  winseam::FindEnd(search);
}
