// The mark's compare-then-write, above the hosts.
#include "robot/mark_word.h"

int WriteMarkIfUnchanged(uint16_t expected, uint16_t attribute, int changed,
                         const std::function<int(unsigned char* word)>& readWord,
                         const std::function<int(const unsigned char* word)>& writeWord) {
  unsigned char word[2];
  if (int error = readWord(word); error != 0) return error;
  // The word is stored low byte first.
  if ((word[0] | (word[1] << 8)) != expected) return changed;
  word[0] = static_cast<unsigned char>(attribute & 0xFF);
  word[1] = static_cast<unsigned char>(attribute >> 8);
  return writeWord(word);
}
