// ErrorText on Windows: the system's words for a Windows error code, and the host's own errors.
#include "companion/log_line.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "core/host.h"

std::string ErrorText(int error) {
  if (error == kHostNotADocument) return "a device, not a file";
  // The host's answer for a folder, which CreateFileA reports as "access denied".
  if (error == ERROR_DIRECTORY) return "a folder";
  char text[512];
  DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                nullptr, static_cast<DWORD>(error), 0, text, sizeof text, nullptr);
  std::string words(text, length);
  while (!words.empty() && (words.back() == '\r' || words.back() == '\n' || words.back() == '.' ||
                            words.back() == ' ')) {
    words.pop_back();
  }
  if (words.empty()) words = "error " + std::to_string(error);
  return words;
}
