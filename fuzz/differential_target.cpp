// Fuzz target: quorin-check against the real quorin over a control file made from the input
// (its first eight bytes seed the forms an operator writes), every request the file allows
// answered by quorin. A disagreement is a failed property, with the smallest file that shows it.
// The two programs run as processes beside the target, so a run takes milliseconds, not
// microseconds: this target is for long runs, the suite's test for bounded ones.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tests/check/differential.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static DiffBench* bench = new DiffBench();
  uint64_t seed = 0;
  memcpy(&seed, data, size < sizeof seed ? size : sizeof seed);
  DiffFile file = MakeDiffFile(seed);
  if (bench->Disagreement(file).empty()) return 0;
  fprintf(stderr, "property failed: %s\n", bench->Shrunk(file).c_str());
  abort();
}
