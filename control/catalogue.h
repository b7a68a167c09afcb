// The catalogue readers: FAQ list headings and the topic entries under them, read forward from
// wherever the control file stands, one line at a time.
#pragma once

#include "control/control_observer.h"
#include "core/short_text.h"
#include "core/text_file.h"

// What the last reader call found, as the commands write it; empty when it found nothing.
extern ShortText DisplayLine;
// The document file name of the last topic entry found.
extern ShortText TopicFile;

// The upper-cased name of the next heading line; empty with an empty DisplayLine at the end.
ShortText NextListHeading();
// The upper-cased topic of the next entry of the current list; empty at the list's end
// (a line that begins with "[", which is consumed) or at the end of the file.
ShortText NextTopic();

// The same readers over any file. An observer is told of every line read, the lines that the
// heading search passes over included.
ShortText NextListHeadingFrom(TextFile& file, ControlObserver* observer);
ShortText NextTopicFrom(TextFile& file, ControlObserver* observer);
