// The text after the program name of a command line, which the Windows host splits into words
// by the command line's own rule.
#include "core/command_tail.h"

const char* CommandTail(const char* commandLine) {
  const char* p = commandLine;
  bool quoted = false;
  for (; *p != '\0'; ++p) {
    if (*p == '"') {
      quoted = !quoted;
    } else if (!quoted && (*p == ' ' || *p == '\t')) {
      break;
    }
  }
  while (*p == ' ' || *p == '\t') ++p;
  return p;
}
