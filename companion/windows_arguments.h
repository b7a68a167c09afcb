// A command line for CreateProcess: the program's path and its arguments written so that the
// child's C runtime (CommandLineToArgvW's rule) reads the same words back.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// One argument as the rule reads it back: unchanged when it holds no blank, tab, line end or
// quotation mark (and is not empty); else in quotation marks, with every run of backslashes
// before a quotation mark, or before the closing one, doubled and each inner mark escaped.
std::string QuoteWindowsArgument(std::string_view arg);

// The program in quotation marks (the system's rule for the program name: no escapes; a path
// holds no quotation mark), then each argument quoted, separated by single blanks.
std::string WindowsCommandLine(std::string_view program, const std::vector<std::string>& args);
