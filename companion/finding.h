// Finding: one thing quorin-check has to say about a line of a control file, and the sink the
// findings go to, in line order, as they are found.
#pragma once

#include <cstdint>
#include <string>

enum class Severity { kError, kWarning, kNote };

struct Finding {
  int64_t line = 0;  // from 1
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
