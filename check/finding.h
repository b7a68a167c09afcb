// Finding: one thing the check of a control file has to say about a line, the sink the findings
// go to in line order as they are found, and the line quorin-check prints for one.
#pragma once

#include <cstdint>
#include <string>

enum class Severity { kError, kWarning, kNote };

struct Finding {
  int64_t line = 0;  // from 1, as an editor counts lines
  Severity severity = Severity::kNote;
  std::string text;
};

class FindingSink {
 public:
  virtual void Add(const Finding& finding) = 0;

 protected:
  ~FindingSink() = default;
};

const char* SeverityName(Severity severity);
// "FILE:LINE: error|warning|note: text", as compilers write them.
std::string FindingLine(const std::string& file, const Finding& finding);
