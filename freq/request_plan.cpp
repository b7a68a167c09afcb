// Reading a request list into the answers to give.
#include "freq/request_plan.h"

#include <algorithm>

#include "core/ascii.h"

namespace {

// ForEachName cuts the bytes into first words and PlanRequests puts each into one of four groups:
// not ours, repeated, over the limit, or to be answered. The words are views into the caller's
// bytes, so whatever the plan keeps is copied. The order of the tests decides which count a name
// lands in.
bool IsSpace(char c) { return c == ' ' || c == '\t'; }
bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), SameLetterCase);
}

// The first word of each line, in order.
template <typename Each>
void ForEachName(std::string_view bytes, bool complete, Each each) {
  if (!complete) {
    // The cut falls at the last line end: "FAQ\nFAQ.ge" yields only FAQ, and a cut list without a
    // line end yields nothing.
    size_t lastEnd = bytes.find_last_of("\r\n");
    bytes = lastEnd == std::string_view::npos ? std::string_view() : bytes.substr(0, lastEnd);
  }
  size_t at = 0;
  while (at < bytes.size()) {
    while (at < bytes.size() && IsSpace(bytes[at])) ++at;
    size_t start = at;
    while (at < bytes.size() && !IsSpace(bytes[at]) && !IsLineEnd(bytes[at])) ++at;
    if (at > start) each(bytes.substr(start, at - start));
    while (at < bytes.size() && !IsLineEnd(bytes[at])) ++at;
    while (at < bytes.size() && IsLineEnd(bytes[at])) ++at;
  }
}

void Note(std::vector<std::string>& kept, size_t& count, std::string_view name) {
  // The count rises even when the name is not kept: 25 names leave 20 kept and a count of 25.
  if (count++ < kMaxLoggedNames) kept.push_back(Printable(name, kMaxNameLength));
}

}  // namespace

RequestPlan PlanRequests(std::string_view bytes, bool complete, std::string_view stem,
                         size_t limit) {
  RequestPlan plan;
  ForEachName(bytes, complete, [&](std::string_view name) {
    MagicName magic;
    if (name.size() <= kMaxNameLength) magic = ParseMagicName(name, stem);
    if (magic.kind == MagicKind::kNotOurs) {
      Note(plan.notOurs, plan.notOursCount, name);
      return;
    }
    // Looked for before the limit: with a limit of 1, FAQ then faq is one repeat, not one over the
    // limit.
    for (const PlannedAnswer& a : plan.answers) {
      if (SameName(a.name, name)) {
        ++plan.repeated;
        return;
      }
    }
    if (plan.answers.size() >= limit) {
      Note(plan.overLimit, plan.overLimitCount, name);
      return;
    }
    plan.answers.push_back({std::string(name), magic});
  });
  return plan;
}
