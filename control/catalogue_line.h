// CatalogueLine: what one catalogue line is (heading, broken heading, comment, blank, topic) and
// the values the catalogue readers take from it. A pure function of the line.
#pragma once

#include <cstdint>

#include "core/short_text.h"

enum class CatalogueLineKind : uint8_t { kBlank, kComment, kHeading, kBrokenHeading, kTopic };

struct CatalogueLine {
  CatalogueLineKind kind = CatalogueLineKind::kBlank;
  ShortText name;         // heading: the upper-cased list name; topic: the upper-cased topic
  ShortText file;         // topic: the document file name, as written (may be empty)
  ShortText description;  // heading and topic: the description as it goes into the display line
  ShortText display;      // heading and topic: the DisplayLine the readers set
};

// The line as ReadLine gave it (its leading blanks are removed here).
CatalogueLine ReadCatalogueLine(ShortText line);
