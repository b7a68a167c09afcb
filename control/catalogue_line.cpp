// What a catalogue line is (heading, comment, blank, topic): the one reading that the
// catalogue's walk and the checker share.
#include "control/catalogue_line.h"

namespace {

int WordLength(const ShortText& line) {
  int n = 0;
  while (n < line.length && !IsBlank(line.chars[n])) ++n;
  return n;
}

void ReadHeading(ShortText line, int close, CatalogueLine& out) {
  out.kind = CatalogueLineKind::kHeading;
  out.name = SubText(line, 2, close - 2);
  RemoveText(line, 1, close + 1);  // "[", the name, "]" and the one character after it
  UpperText(out.name);
  StripLeadingBlanks(line);
  out.description = line;
  out.display = Join(Join(Join(MakeText("["), out.name), MakeText("] ")), line);
}

void ReadTopic(ShortText line, CatalogueLine& out) {
  out.kind = CatalogueLineKind::kTopic;
  out.name = SubText(line, 1, WordLength(line));
  RemoveText(line, 1, out.name.length + 1);
  StripLeadingBlanks(line);
  UpperText(out.name);
  out.file = SubText(line, 1, WordLength(line));
  RemoveText(line, 1, out.file.length + 1);  // the file name and the one blank after it
  out.description = line;
  out.display = Join(Join(out.name, MakeText(": ")), line);
}

}  // namespace

CatalogueLine ReadCatalogueLine(ShortText line) {
  CatalogueLine out;
  StripLeadingBlanks(line);
  if (line.length == 0) return out;
  if (line.chars[0] == ';') {
    out.kind = CatalogueLineKind::kComment;
  } else if (line.chars[0] == '[') {
    int close = FindChar(']', line);
    if (close == 0) {
      out.kind = CatalogueLineKind::kBrokenHeading;
    } else {
      ReadHeading(line, close, out);
    }
  } else {
    ReadTopic(line, out);
  }
  return out;
}
