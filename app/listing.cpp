// The listing commands: the catalogue's headings (F) and one list's topics (L), and finding
// the list asked for.
#include "app/commands.h"
#include "app/run_state.h"
#include "control/catalogue.h"
#include "control/settings.h"

bool FindList(const ShortText& name) {
  ShortText found = NextListHeading();
  while (!SameText(found, name) && !AtEnd(ControlFile)) found = NextListHeading();
  if (name.length > 0 && SameText(found, name)) return true;
  // In pieces, so that a long name is not cut.
  WriteText(DestFile, MakeText("FAQ List ["));
  WriteText(DestFile, name);
  WriteLine(DestFile, MakeText("] not found"));
  return false;
}

void ListCatalogue() {
  while (!AtEnd(ControlFile)) {
    NextListHeading();
    if (DisplayLine.length > 0) WriteLine(DestFile, DisplayLine);
  }
}

void ListTopics() {
  // For L the value of "-C" names the list.
  if (TopicName.length > 0) ListName = TopicName;
  if (!FindList(ListName)) return;
  while (DisplayLine.length > 0) {
    WriteLine(DestFile, DisplayLine);
    NextTopic();
  }
}
