// Words of the command line. The host's arguments are read as one text joined by single
// blanks and split again at every run of blanks, the way a DOS command tail is split.
// A cursor walks the text forward, so reading the words in order costs one pass.
#include "core/command_line.h"

#include <cstring>

#include "core/host.h"
#include "core/profile.h"

namespace {

struct Cursor {
  int piece = 1;       // host argument being read
  size_t offset = 0;   // position in it; its length stands for the joining blank
  size_t length = 0;   // length of that piece, once measured
  long position = 0;   // characters of the joined text passed so far
  int word = 0;        // words passed so far
  bool measured = false;
};

Cursor g_cursor;

// The next character of the joined text, or -1 at its end.
int NextChar(Cursor& c) {
  int pieces = HostArgumentPieceCount();
  if (c.piece > pieces) return -1;
  if (kCommandTailLimit > 0 && c.position >= kCommandTailLimit) return -1;
  const char* text = HostArgumentPiece(c.piece);
  if (!c.measured) {
    c.length = strlen(text);
    c.measured = true;
  }
  int ch;
  if (c.offset < c.length) {
    ch = static_cast<unsigned char>(text[c.offset++]);
  } else {
    ch = ' ';
    ++c.piece;
    c.offset = 0;
    c.measured = false;
    if (c.piece > pieces) return -1;
  }
  ++c.position;
  return ch;
}

// Reads the next word into out (its first 255 characters); false when none is left.
bool NextWord(Cursor& c, ShortText* out) {
  int ch;
  do {
    ch = NextChar(c);
    if (ch < 0) return false;
  } while (ch <= 32);
  if (out) out->length = 0;
  for (; ch > 32; ch = NextChar(c)) {
    if (out) AppendChar(*out, static_cast<char>(ch));
  }
  ++c.word;
  return true;
}

}  // namespace

ShortText ProgramPath() {
  char path[kShortTextMax];
  int length = HostProgramPath(path, kShortTextMax);
  // Unknown, or too long to keep: the control file beside a guessed or cut path would be some
  // other file, perhaps one in the working folder. A lone character 0 names no file at all.
  if (length <= 0 || length > kShortTextMax) return MakeText("", 1);
  return MakeText(path, static_cast<size_t>(length));
}

int ArgumentLength(int n) {
  Cursor c;
  int length = 0;
  for (int word = 0; word < n; ++word) {
    int ch;
    do {
      ch = NextChar(c);
      if (ch < 0) return 0;
    } while (ch <= 32);
    for (length = 0; ch > 32; ch = NextChar(c)) ++length;
  }
  return length;
}

int ArgumentCount() {
  static int count = -1;
  if (count < 0) {
    Cursor c;
    count = 0;
    while (NextWord(c, nullptr)) ++count;
  }
  return count;
}

ShortText Argument(int n) {
  if (n == 0) return ProgramPath();
  ShortText word;
  if (n < 1) return word;
  if (g_cursor.word >= n) g_cursor = Cursor{};
  while (g_cursor.word < n) {
    if (!NextWord(g_cursor, &word)) return ShortText{};
  }
  return word;
}
