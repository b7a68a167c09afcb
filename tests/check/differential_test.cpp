// quorin-check against the real quorin over control files made at random: where quorin stops,
// which lists and topics a request reaches, which topics it answers with "* Lost in Space", each
// held against the checker's findings. It runs for a bounded time (QUORIN_DIFF_SECONDS, default
// 25: the suite runs in both profiles and again as another user) or a number of files
// (QUORIN_DIFF_FILES), from QUORIN_DIFF_SEED; a disagreement prints the smallest control file
// that shows it. tools/check-fuzz runs the same as a fuzz target.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "tests/check/differential.h"

namespace {

long FromEnvironment(const char* name, long fallback) {
  const char* value = getenv(name);
  return value != nullptr && *value != '\0' ? strtol(value, nullptr, 10) : fallback;
}

TEST(CheckDifferential, TheCheckerSaysWhatQuorinDoesWithRandomControlFiles) {
  long seconds = FromEnvironment("QUORIN_DIFF_SECONDS", 25);
  long files = FromEnvironment("QUORIN_DIFF_FILES", 0);
  uint64_t seed = static_cast<uint64_t>(FromEnvironment("QUORIN_DIFF_SEED", 1));
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  DiffBench bench;
  long made = 0;
  for (;; ++made) {
    if (files > 0 ? made >= files : std::chrono::steady_clock::now() >= deadline) break;
    DiffFile file = MakeDiffFile(seed + static_cast<uint64_t>(made));
    std::string why = bench.Disagreement(file);
    if (!why.empty()) {
      ADD_FAILURE() << "file " << seed + made << ": " << bench.Shrunk(file);
      break;
    }
  }
  printf("differential: %ld control files (%lld on which quorin stops), %lld requests to quorin; "
         "%lld lists and topics no request reaches, %lld topics lost\n",
         made, static_cast<long long>(bench.stopped), static_cast<long long>(bench.requests),
         static_cast<long long>(bench.unreached), static_cast<long long>(bench.lost));
  EXPECT_GT(made, 0);
}

}  // namespace
