// The rules of the magic names.
#include "freq/magic_name.h"

#include "core/ascii.h"

namespace {

// The cast matters where char is signed: a CP437 byte such as 0x84 would otherwise be negative,
// count as below 32 and turn the name away.
bool IsControl(char c) {
  unsigned char u = static_cast<unsigned char>(c);
  return u < 32 || u == 127;
}

// A name that could be read as a path, or that holds bytes no word of quorin's should.
bool CouldBeAPath(std::string_view name) {
  for (char c : name) {
    if (c == '/' || c == '\\' || IsControl(c)) return true;
  }
  // Two dots count wherever they stand, with or without a slash, so "FAQ..hours" and "FAQ.a..b"
  // both end here.
  return name.find("..") != std::string_view::npos;
}

bool StartsWithStem(std::string_view name, std::string_view stem) {
  // An empty stem would match every name, so it matches none. The size test keeps name[i] within
  // the name.
  if (stem.empty() || name.size() < stem.size()) return false;
  for (size_t i = 0; i < stem.size(); ++i) {
    if (!SameLetterCase(name[i], stem[i])) return false;
  }
  return true;
}

}  // namespace

MagicName ParseMagicName(std::string_view name, std::string_view stem) {
  MagicName magic;
  // The kind starts as kNotOurs, so each early return refuses the name without setting anything.
  if (CouldBeAPath(name) || !StartsWithStem(name, stem)) return magic;
  std::string_view rest = name.substr(stem.size());
  if (rest.empty()) {
    magic.kind = MagicKind::kCatalogue;
    return magic;
  }
  // "FAQS" begins with the stem "FAQ" but leaves "S", which is no dot, so it is not ours.
  if (rest.front() != '.') return magic;
  rest.remove_prefix(1);
  size_t dot = rest.find('.');
  // Without a second dot this takes all the rest, as substr accepts npos for the length.
  std::string_view list = rest.substr(0, dot);
  if (list.empty()) return magic;
  if (dot == std::string_view::npos) {
    magic.kind = MagicKind::kList;
    magic.list = list;
    return magic;
  }
  // For "FAQ.tech.v.32bis.txt" the rest is "tech.v.32bis.txt" and dot is 4: the list is "tech",
  // the topic "v.32bis.txt".
  std::string_view topic = rest.substr(dot + 1);
  if (topic.empty()) return magic;
  magic.kind = MagicKind::kDocument;
  magic.list = list;
  magic.topic = topic;
  return magic;
}

std::vector<std::string> QuorinWords(const MagicName& magic, const std::string& dest) {
  switch (magic.kind) {
    case MagicKind::kCatalogue: return {"F", dest};
    case MagicKind::kList: return {"L", dest, "-S", magic.list};
    case MagicKind::kDocument: return {"S", dest, "-S", magic.list, "-C", magic.topic};
    case MagicKind::kNotOurs: break;
  }
  return {};
}

std::string AnswerDescription(const MagicName& magic) {
  std::vector<std::string> words = QuorinWords(magic, std::string());
  std::string text = "quorin";
  for (size_t i = 0; i < words.size(); ++i) {
    // QuorinWords puts the destination second for each kind it answers. It is empty here, and
    // adding it would leave a double space in the text.
    if (i == 1) continue;  // the destination
    text += ' ';
    text += words[i];
  }
  return text;
}
