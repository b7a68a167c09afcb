// The answer folder on POSIX: each companion's host has its own rule there, which never fails.
#include "companion/answer_folder.h"

AnswerFolder FindAnswerFolder(size_t) { return AnswerFolder{}; }
