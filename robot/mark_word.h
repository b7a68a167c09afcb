// The mark of a request, one rule for every host: the attribute word is written only where the
// message still holds the word that was read, so that a tosser's or an editor's change since
// is never overwritten. The host opens the file and checks that it is still the one read.
#pragma once

#include <cstdint>
#include <functional>

// readWord fills the two bytes at the mark (0, or the host's error); writeWord puts the new two
// there.
// 0, changed when the file holds another word now, or the error of the read or the write.
int WriteMarkIfUnchanged(uint16_t expected, uint16_t attribute, int changed,
                         const std::function<int(unsigned char* word)>& readWord,
                         const std::function<int(const unsigned char* word)>& writeWord);
