// Walking the catalogue: from one FAQ list's heading to the next, and through a list's topics.
#include "control/catalogue.h"

#include "control/settings.h"
#include "core/text_file.h"

ShortText DisplayLine;
ShortText TopicFile;

namespace {

void Tell(ControlObserver* observer, const ControlLine& seen, const CatalogueLine& entry) {
  if (observer == nullptr) return;
  ControlLineReading reading;
  reading.region = ControlRegion::kCatalogue;
  switch (entry.kind) {
    case CatalogueLineKind::kBlank: reading.kind = ControlLineKind::kBlank; break;
    case CatalogueLineKind::kComment: reading.kind = ControlLineKind::kComment; break;
    case CatalogueLineKind::kHeading: reading.kind = ControlLineKind::kHeading; break;
    case CatalogueLineKind::kBrokenHeading: reading.kind = ControlLineKind::kBrokenHeading; break;
    case CatalogueLineKind::kTopic: reading.kind = ControlLineKind::kTopic; break;
  }
  reading.entry = entry;
  observer->OnLine(seen, reading);
}

// Whether the line, once its leading blanks are gone, begins with c.
bool BeginsWith(const ShortText& line, char c) {
  int i = 0;
  while (i < line.length && IsBlank(line.chars[i])) ++i;
  return i < line.length && line.chars[i] == c;
}

}  // namespace

ShortText NextListHeadingFrom(TextFile& file, ControlObserver* observer) {
  DisplayLine = ShortText{};
  while (!AtEnd(file)) {
    // A line without a "[" is no heading: pass over such lines without reading them one by one,
    // unless an observer wants to see each.
    if (observer == nullptr) {
      SkipLinesWithout(file, '[');
      if (AtEnd(file)) break;
    }
    ControlLine seen;
    ShortText line = ReadControlLine(file, observer, &seen);
    // Only a line that begins with "[" can be a heading; the others are read in full only for
    // an observer.
    if (observer == nullptr && !BeginsWith(line, '[')) continue;
    CatalogueLine entry = ReadCatalogueLine(line);
    Tell(observer, seen, entry);
    if (entry.kind != CatalogueLineKind::kHeading) continue;
    DisplayLine = entry.display;
    return entry.name;
  }
  return ShortText{};
}

ShortText NextTopicFrom(TextFile& file, ControlObserver* observer) {
  DisplayLine = ShortText{};
  while (!AtEnd(file)) {
    ControlLine seen;
    CatalogueLine entry = ReadCatalogueLine(ReadControlLine(file, observer, &seen));
    Tell(observer, seen, entry);
    if (entry.kind == CatalogueLineKind::kHeading ||
        entry.kind == CatalogueLineKind::kBrokenHeading) {
      return ShortText{};
    }
    if (entry.kind != CatalogueLineKind::kTopic) continue;
    DisplayLine = entry.display;
    TopicFile = entry.file;
    return entry.name;
  }
  return ShortText{};
}

ShortText NextListHeading() { return NextListHeadingFrom(ControlFile, nullptr); }
ShortText NextTopic() { return NextTopicFrom(ControlFile, nullptr); }
