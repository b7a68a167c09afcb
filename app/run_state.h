// What the entry takes from the command line and hands to the commands.
#pragma once

#include "core/short_text.h"
#include "core/text_file.h"

extern char CommandLetter;
extern TextFile DestFile;
extern ShortText ListName;
extern ShortText TopicName;
