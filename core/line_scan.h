// Scanners that find line ends in a buffer many bytes at a time.
#pragma once

#include <cstddef>

// Offset of the first carriage return, line feed or character 26 in the bytes; count if none.
size_t FindLineBreak(const char* bytes, size_t count);

// Copies the bytes in front of the first carriage return, line feed or character 26 to to,
// at most room of them, and returns how many it copied. It may write bytes past the ones it
// copied, never past room.
size_t CopyToLineBreak(const char* bytes, size_t count, char* to, size_t room);

// Copies bytes to to with each line feed written as CR LF, up to the first carriage return or
// character 26 and while room allows, and returns how many it took; *written gets how many it
// wrote. It may take fewer (even none) near the end of either buffer, where the caller goes on
// line by line; it may write past what it wrote, never past room.
size_t ExpandLineFeeds(const char* bytes, size_t count, char* to, size_t room, size_t* written);

// Length of the leading run that a CR LF copy passes on unchanged: ordinary bytes and complete
// CR LF pairs. It stops at a CR without a LF after it (also a CR that is the last byte), a LF
// without a CR before it (also a LF that is the first byte), and a character 26.
size_t FindCleanRun(const char* bytes, size_t count);
