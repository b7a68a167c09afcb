// NextListHeading and NextTopic.
#include "control/catalogue.h"

#include "control/settings.h"
#include "core/text_file.h"

ShortText DisplayLine;
ShortText TopicFile;

namespace {

int WordLength(const ShortText& line) {
  int n = 0;
  while (n < line.length && !IsBlank(line.chars[n])) ++n;
  return n;
}

}  // namespace

ShortText NextListHeading() {
  DisplayLine = ShortText{};
  while (!AtEnd(ControlFile)) {
    // A line without a "[" is no heading: pass over such lines without reading them one by one.
    SkipLinesWithout(ControlFile, '[');
    if (AtEnd(ControlFile)) break;
    ShortText line = ReadLine(ControlFile);
    StripLeadingBlanks(line);
    if (line.length == 0 || line.chars[0] != '[') continue;
    int close = FindChar(']', line);
    if (close == 0) continue;
    ShortText name = SubText(line, 2, close - 2);
    RemoveText(line, 1, close + 1);  // "[", the name, "]" and the one character after it
    UpperText(name);
    StripLeadingBlanks(line);
    DisplayLine = Join(Join(Join(MakeText("["), name), MakeText("] ")), line);
    return name;
  }
  return ShortText{};
}

ShortText NextTopic() {
  DisplayLine = ShortText{};
  while (!AtEnd(ControlFile)) {
    ShortText line = ReadLine(ControlFile);
    StripLeadingBlanks(line);
    if (line.length > 0 && line.chars[0] == '[') return ShortText{};
    if (line.length == 0 || line.chars[0] == ';') continue;
    ShortText topic = SubText(line, 1, WordLength(line));
    RemoveText(line, 1, topic.length + 1);
    StripLeadingBlanks(line);
    UpperText(topic);
    ShortText file = SubText(line, 1, WordLength(line));
    RemoveText(line, 1, file.length + 1);  // the file name and the one blank after it
    DisplayLine = Join(Join(topic, MakeText(": ")), line);
    TopicFile = file;
    return topic;
  }
  return ShortText{};
}
