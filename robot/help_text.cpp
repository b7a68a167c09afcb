// The robot's help text. No line of it begins with a request word (F, L, S, HELP), so a service
// that sends it back unquoted asks nothing: an echo of it cannot start a loop.
#include "robot/help_text.h"

#include "robot/reply_part.h"

std::string HelpText(const std::string& robotName, const std::string& address,
                     size_t requestLimit) {
  std::string text;
  AppendLine(text, "This is the FAQ robot of " + address + ". Write netmail to " + robotName +
                       " at " + address);
  AppendLine(text, "with one request per line in the text of the message (a message with an");
  AppendLine(text, "empty text may be dropped on its way here). The requests:");
  AppendLine(text, "  for the list of all FAQ lists:      F");
  AppendLine(text, "  for the topics of one list:         L list");
  AppendLine(text, "  for one topic's document:           S list topic");
  AppendLine(text, "  for this text and the FAQ lists:    HELP");
  AppendLine(text, "Up to " + std::to_string(requestLimit) +
                       " request lines of one message are answered.");
  AppendLine(text, "");
  AppendLine(text, "The FAQ lists:");
  return text;
}
