// The three commands, and the list search that L and S share.
#pragma once

#include "core/short_text.h"

// Reads forward to the list; on false the list-not-found line has been appended.
bool FindList(const ShortText& name);
// F: the heading line of every FAQ list.
void ListCatalogue();
// L: the heading line of one list and the display lines of its topics.
void ListTopics();
// S: one topic's display line, a separator line and its document.
void SendDocument();
