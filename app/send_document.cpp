// The command S: one topic's document appended to the destination, or why it cannot be.
#include "app/commands.h"
#include "app/run_state.h"
#include "control/catalogue.h"
#include "control/settings.h"

namespace {

TextFile DocumentFile;

// Opens BasePath followed by the topic's file name. Cut to 255 characters that path would name
// some other file, so it then fails as a name that does not exist.
int OpenDocument() {
  ShortText path;
  if (!DocumentPath(Settings.BasePath, TopicFile, &path)) return kHostNoSuchFile;
  return OpenRead(DocumentFile, path);
}

}  // namespace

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
  int status = OpenDocument();
  if (status == 0) {
    CopyLines(DocumentFile, DestFile);
  } else if (HostOpenFoundNoFile(status)) {
    WriteLine(DestFile, MakeText("* Lost in Space"));
  } else {
    // No free handle, no memory, a failing disk: the document may well be there, so the run
    // reports a failure instead of answering that it is missing.
    TransferFailed = true;
  }
  // Also when the open reported only an earlier failure: the file is open then.
  CloseFile(DocumentFile);
}
