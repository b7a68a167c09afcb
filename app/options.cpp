// ParseOptions. An option word is never a value; a later option takes over from one still
// waiting for its value; a word that follows no waiting option is ignored.
#include "app/options.h"

#include "app/run_state.h"
#include "core/command_line.h"

void ParseOptions() {
  enum class Awaiting { kNothing, kListName, kTopic } state = Awaiting::kNothing;
  const ShortText listOption = MakeText("-S");
  const ShortText topicOption = MakeText("-C");
  int count = ArgumentCount();
  for (int n = 3; n <= count; ++n) {
    ShortText word = Argument(n);
    UpperText(word);
    if (SameText(word, listOption)) {
      state = Awaiting::kListName;
    } else if (SameText(word, topicOption)) {
      state = Awaiting::kTopic;
    } else {
      if (state == Awaiting::kListName) ListName = word;
      if (state == Awaiting::kTopic) TopicName = word;
      state = Awaiting::kNothing;
    }
  }
}
