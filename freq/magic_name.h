// The magic names quorin-freq answers: the stem alone for the catalogue, stem.list for a list's
// topics, stem.list.topic for one document; and the words each one hands to quorin.
#pragma once

#include <string>
#include <string_view>
#include <vector>

enum class MagicKind { kNotOurs, kCatalogue, kList, kDocument };

struct MagicName {
  MagicKind kind = MagicKind::kNotOurs;
  std::string list;   // between the stem's dot and the next dot
  std::string topic;  // all the rest, dots and all
};

// What a requested name (its first word) stands for. The stem is matched without regard to the
// case of a to z; a name holding "/", "\", ".." or a control character is never ours, nor one
// whose list or topic is empty.
MagicName ParseMagicName(std::string_view name, std::string_view stem);

// quorin's arguments after the program for this name, appending to dest: F; L -S list;
// S -S list -C topic. Each is a word of its own: no shell ever sees them.
std::vector<std::string> QuorinWords(const MagicName& magic, const std::string& dest);

// What the log says was answered: "quorin L -S general".
std::string AnswerDescription(const MagicName& magic);
