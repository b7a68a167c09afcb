// SendDocument, the command S.
#include "app/commands.h"
#include "app/run_state.h"
#include "control/catalogue.h"
#include "control/settings.h"

namespace {
TextFile DocumentFile;
}

void SendDocument() {
  if (!FindList(ListName)) return;
  ShortText topic = NextTopic();
  while (topic.length > 0 && !SameText(topic, TopicName)) topic = NextTopic();
  if (topic.length == 0) {
    WriteText(DestFile, MakeText("Topic '"));
    WriteText(DestFile, TopicName);
    WriteLine(DestFile, MakeText("' not found!"));
    return;
  }
  WriteLine(DestFile, DisplayLine);
  WriteLine(DestFile, MakeText("--------------------"));
  if (OpenRead(DocumentFile, Join(Settings.BasePath, TopicFile)) != 0) {
    WriteLine(DestFile, MakeText("* Lost in Space"));
  } else {
    CopyLines(DocumentFile, DestFile);
  }
  // Also when the open reported only an earlier failure: the file is open then.
  CloseFile(DocumentFile);
}
