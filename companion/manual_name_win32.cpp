// A program's manual on Windows: the zip holds each one as a text file beside the programs
// (QUORIN-CHECK.TXT).
#include "companion/manual_name.h"

std::string ManualName(const std::string& program) {
  std::string name;
  for (char c : program) name += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  return name + ".TXT beside the program";
}
