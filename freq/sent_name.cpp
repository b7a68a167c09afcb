// DOS-safe names for the answers sent, and their clashes within a session.
#include "freq/sent_name.h"

#include <algorithm>

#include "companion/dos_device.h"
#include "core/ascii.h"

namespace {

// SentName picks the text and extension for an answer, DosStem makes that text DOS-safe, and Claim
// settles clashes. Only Claim remembers anything, so one SessionNames must serve the whole
// session. It compares names exactly, which is enough because SentName's results are already upper
// case.
constexpr const char* kCatalogueExtension = ".TXT";
constexpr const char* kListExtension = ".LST";
constexpr const char* kDocumentExtension = ".TXT";

bool IsDosCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

}  // namespace

std::string DosStem(std::string_view name) {
  std::string stem;
  for (char c : name.substr(0, kDosStemLength)) {
    char u = ToUpper(c);
    stem += IsDosCharacter(u) ? u : '_';
  }
  // A leading "-" reads as an option to the caller's tools (rm -S.TXT).
  if (!stem.empty() && stem[0] == '-') stem[0] = '_';
  // Tested last, on the finished stem, so that "con" is caught as CON and becomes CON_.
  if (IsDosDeviceName(stem)) stem += '_';
  return stem;
}

std::string SentName(const MagicName& magic, std::string_view stem) {
  switch (magic.kind) {
    case MagicKind::kCatalogue: return DosStem(stem) + kCatalogueExtension;
    case MagicKind::kList: return DosStem(magic.list) + kListExtension;
    case MagicKind::kDocument: return DosStem(magic.topic) + kDocumentExtension;
    case MagicKind::kNotOurs: break;
  }
  return std::string();
}

bool SessionNames::Given(const std::string& name) const {
  return std::find(given_.begin(), given_.end(), name) != given_.end();
}

std::string SessionNames::Claim(const std::string& name) {
  std::string chosen = name;
  size_t dot = name.rfind('.');
  std::string stem = name.substr(0, dot);
  std::string extension = dot == std::string::npos ? std::string() : name.substr(dot);
  for (size_t n = 1; Given(chosen); ++n) {
    std::string mark(1, '~');
    mark += std::to_string(n);
    // The stem gives way to the mark: GENERAL1 keeps 6 characters for GENERA~1, FAQ keeps all 3
    // for FAQ~1. The inner min stops the unsigned subtraction from wrapping.
    size_t keep = std::min(stem.size(), kDosStemLength - std::min(mark.size(), kDosStemLength));
    chosen = stem.substr(0, keep) + mark + extension;
  }
  // The chosen name is stored, so GENERAL2 asked twice after GENERA~1 was given moves on to
  // GENERA~2.
  given_.push_back(chosen);
  return chosen;
}
