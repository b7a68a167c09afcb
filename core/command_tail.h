// The command tail of a Windows command line: what follows the program name.
#pragma once

// Skips the program name as the system reads it, then the blanks and tabs after it. The name
// ends at the first blank or tab outside quotation marks; a quotation mark anywhere in it opens
// or closes a quoted part (C:\"My BBS"\QUORIN.EXE), and a backslash is an ordinary character.
const char* CommandTail(const char* commandLine);
