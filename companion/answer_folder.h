// The folder under which a companion makes its private folder for quorin's answers. Its path
// goes to quorin as part of one word of the command line, so it must hold no blank, and leave
// room for the companion's names within the names quorin opens.
#pragma once

#include <cstddef>
#include <string>

// What the robot puts after the folder: "quorin-robot.<pid>.<6 letters>\answer".
inline constexpr size_t kRobotAnswerRoom = 13 + 10 + 1 + 6 + 13;

struct AnswerFolder {
  std::string path;  // ends with the folder separator; empty when none will do
  std::string why;   // when none will do: which folders were tried, and why each fails
};
// On Windows: TEMP, else the program's own folder, each as written or by its short (8.3) name,
// the first whose path has no blank and leaves `room` characters. On POSIX the companions keep
// their own rule (TMPDIR or /tmp has no such limit): path is empty and why too.
AnswerFolder FindAnswerFolder(size_t room);
