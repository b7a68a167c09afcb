// The robot's help text.
#include "robot/help_text.h"

#include "robot/reply_part.h"

// Builds the help text line by line with AppendLine, filling in the caller's robot name, address
// and request limit, and ends on a heading that needs the catalogue appended straight after it.
std::string HelpText(const std::string& robotName, const std::string& address,
                     size_t requestLimit) {
  std::string text;
  AppendLine(text, "This is the FAQ robot of " + address + ". Write netmail to " + robotName +
                       " at " + address);
  AppendLine(text, "with one request per line, in the subject or in the text:");
  // The request words are spelled out here by hand, so a change to those the robot accepts has to
  // be repeated here.
  AppendLine(text, "  F               the list of all FAQ lists");
  AppendLine(text, "  L list          the topics of one list");
  AppendLine(text, "  S list topic    one topic's document");
  AppendLine(text, "  HELP            this text and the list of FAQ lists");
  AppendLine(text, "Up to " + std::to_string(requestLimit) +
                       " request lines of one message are answered.");
  AppendLine(text, "");
  AppendLine(text, "The FAQ lists:");
  return text;
}
