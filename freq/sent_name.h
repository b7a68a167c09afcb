// The names the answers are sent under: DOS-safe (8 characters, upper case, A-Z 0-9 _ -, then
// the extension), and distinct within one session.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "freq/magic_name.h"

inline constexpr size_t kDosStemLength = 8;

// The first 8 characters of name in upper case, each one other than A-Z, 0-9, "_" and "-"
// made "_", and a "-" at the start made "_" (the caller's tools would take the name for an
// option); a DOS device name (CON, NUL, COM0, LPT1 ...) gets a "_" after it, since a DOS or
// Windows caller could not store a file of that name.
std::string DosStem(std::string_view name);

// The name an answer is sent under before any clash: stem.TXT for the catalogue,
// <list>.LST for a list, <topic>.TXT for a document.
std::string SentName(const MagicName& magic, std::string_view stem);

// The names given out in one session. A name already given gets ~1, ~2, ... in place of the
// last characters of its stem (after it while the stem is shorter than 8).
class SessionNames {
 public:
  std::string Claim(const std::string& name);

 private:
  std::vector<std::string> given_;
  bool Given(const std::string& name) const;
};
