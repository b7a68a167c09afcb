// The DOS and Windows device names.
#include "companion/dos_device.h"

#include <string>

#include "core/ascii.h"

namespace {

constexpr const char* kDevices[] = {"CON", "PRN", "AUX", "NUL"};
constexpr const char* kNumberedDevices[] = {"COM", "LPT"};
// The superscript digits 1, 2 and 3 in the ANSI code page (Windows-1252) and in UTF-8.
constexpr const char* kSuperscriptDigits[] = {"\xB9", "\xB2", "\xB3",
                                              "\xC2\xB9", "\xC2\xB2", "\xC2\xB3"};

bool IsDeviceNumber(std::string_view rest) {
  if (rest.size() == 1 && rest[0] >= '0' && rest[0] <= '9') return true;
  for (const char* digit : kSuperscriptDigits) {
    if (rest == digit) return true;
  }
  return false;
}

}  // namespace

bool IsDosDeviceName(std::string_view part) {
  // Without a "." find gives npos and substr keeps the whole part. "nul .txt" becomes "nul " here
  // and "nul" once the blanks behind it are cut.
  std::string_view base = part.substr(0, part.find('.'));
  while (!base.empty() && base.back() == ' ') base.remove_suffix(1);
  std::string upper;
  for (char c : base) upper += ToUpper(c);
  for (const char* name : kDevices) {
    if (upper == name) return true;
  }
  std::string_view name = upper;
  for (const char* stem : kNumberedDevices) {
    // The length test comes first because substr(3) throws on a name shorter than that. "COM1"
    // leaves "1" and matches; "COM10" leaves "10", which is no single digit, so it stays an
    // ordinary file name.
    if (name.size() > 3 && name.substr(0, 3) == stem && IsDeviceNumber(name.substr(3))) return true;
  }
  return false;
}
