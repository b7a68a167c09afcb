// What the check of a control file remembers for quorin-post's lines while it walks the file:
// the POST lines, and which of the lists and topics they name a request reaches.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "companion/post_keys.h"

struct PostCheck {
  struct Line {
    int64_t number = 0;
    PostLine post;
  };
  std::vector<Line> lines;
  bool postPath = false;  // a POSTPATH line was read
  // Of the lists and topics POST lines name (all known before the catalogue begins), those a
  // request reaches: the first heading of each name, and its topics ("LIST TOPIC").
  std::unordered_set<std::string> lists;
  std::unordered_set<std::string> topics;
  std::string current;     // the list being read, when it is one of them and reached
  bool inCurrent = false;
};
