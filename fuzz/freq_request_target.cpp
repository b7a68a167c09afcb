// Fuzz target: quorin-freq's readers over any bytes, as a session file and as a request list.
// Properties: a session file read without error names both lists, each one line of text; a
// request list gives at most the limit of answers, each once, each a name of ours whose words
// reach quorin as single words that are no path; the names sent are DOS-safe and distinct; what
// the log shows of the caller's bytes is printable.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "freq/magic_name.h"
#include "freq/request_plan.h"
#include "freq/response_list.h"
#include "freq/sent_name.h"
#include "freq/srif.h"

namespace {

void Check(bool ok, const char* what, size_t size) {
  if (!ok) {
    fprintf(stderr, "property failed: %s for input of %zu bytes\n", what, size);
    abort();
  }
}

bool IsOneLine(std::string_view text) {
  return text.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

bool IsPrintable(std::string_view text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126) return false;
  }
  return true;
}

bool IsSentName(std::string_view name) {
  size_t dot = name.find('.');
  if (dot == std::string_view::npos || dot == 0 || dot > kDosStemLength) return false;
  if (name.substr(dot) != ".TXT" && name.substr(dot) != ".LST") return false;
  for (char c : name.substr(0, dot)) {
    bool ok = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '~';
    if (!ok) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);

  SrifReading srif = ReadSrif(bytes);
  if (srif.error.empty()) {
    Check(!srif.srif.requestList.empty() && !srif.srif.responseList.empty(),
          "a session file names both lists", size);
    Check(IsOneLine(srif.srif.requestList) && IsOneLine(srif.srif.responseList),
          "each list is one line of text", size);
    Check(IsPrintable(Printable(CallerName(srif.srif), 64)), "the caller is shown printable", size);
  }

  // The limit and whether the list is whole come from the input too.
  size_t limit = 1 + (size % 100);
  bool complete = size % 3 != 0;
  RequestPlan plan = PlanRequests(bytes, complete, "FAQ", limit);
  Check(plan.answers.size() <= limit, "at most the limit of answers", size);
  Check(plan.notOurs.size() <= kMaxLoggedNames && plan.overLimit.size() <= kMaxLoggedNames,
        "a bounded log", size);
  for (const std::string& n : plan.notOurs) Check(IsPrintable(n), "logged names are printable", size);
  for (const std::string& n : plan.overLimit) Check(IsPrintable(n), "logged names are printable", size);

  SessionNames names;
  std::set<std::string> sent;
  std::set<std::string> asked;
  std::vector<std::string> paths;
  for (const PlannedAnswer& a : plan.answers) {
    Check(a.magic.kind != MagicKind::kNotOurs, "only names of ours are answered", size);
    Check(a.name.size() <= kMaxNameLength, "an answered name is bounded", size);
    std::string upper;
    for (char c : a.name) upper += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
    Check(asked.insert(upper).second, "each name is answered once", size);
    std::vector<std::string> words = QuorinWords(a.magic, "/tmp/quorin-freq.x/A");
    Check(words.size() >= 2 && words[1] == "/tmp/quorin-freq.x/A", "the destination second", size);
    for (size_t i = 0; i < words.size(); ++i) {
      const std::string& w = words[i];
      Check(!w.empty(), "no empty word", size);
      Check(w.find_first_of(std::string(" \t\r\n\0\x7f", 6)) == std::string::npos, "one word", size);
      if (i == 1) continue;
      Check(w.find_first_of("/\\") == std::string::npos && w.find("..") == std::string::npos,
            "no word is a path", size);
    }
    std::string name = names.Claim(SentName(a.magic, "FAQ"));
    Check(IsSentName(name), "a sent name is DOS-safe", size);
    Check(sent.insert(name).second, "sent names are distinct", size);
    paths.push_back("/tmp/quorin-freq.x/" + name);
  }
  std::string lines = ResponseLines(paths);
  size_t count = 0;
  for (char c : lines) count += c == '\n';
  Check(count == paths.size(), "one response line per answer", size);
  return 0;
}
