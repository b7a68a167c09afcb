// The command options: "-S" list and "-C" topic from argument 3 on.
#pragma once

// Reads the options into ListName and TopicName, upper-cased; rejects nothing.
void ParseOptions();
