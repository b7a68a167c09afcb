// How a companion tells the operator what happened: one line per event on standard error,
// "<program>: <event>", with the system's words for an error number.
#pragma once

#include <string>
#include <string_view>

#include "core/short_text.h"

// The line as it is written, without its line end; a line break inside the event becomes a
// blank, so that one event never reads as two, and every other control character (C0, DEL,
// C1, as a byte or in UTF-8) a "?", so that no text a stranger wrote reaches the operator's
// terminal as a command. Other bytes, such as the UTF-8 of an operator's paths, are kept.
std::string LogLine(std::string_view program, std::string_view event);
// A stranger's words as a log line shows them: at most max bytes, each one outside printable
// ASCII a "?", and "..." after a text that was cut.
std::string Printable(std::string_view text, size_t max);
// Writes LogLine(program, event) and a line end to standard error.
void WriteLogLine(std::string_view program, std::string_view event);
// Writes one line, as it is, and a line end to standard error (a usage line).
void WriteErrorLine(std::string_view line);
// Writes text to standard output; 0 or an error number.
int WriteOutput(std::string_view text);

// The system's text for an error number ("Input/output error").
std::string ErrorText(int error);
std::string Text(const ShortText& text);
