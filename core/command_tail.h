// The command tail of a Windows command line: what follows the program name.
#pragma once

// Skips the program name as the system reads it (up to the closing quotation mark when it
// starts with one, otherwise up to the first blank or tab), then the blanks and tabs after it.
const char* CommandTail(const char* commandLine);
