// A catalogue of 1,000,000 lines is checked in the memory of one of 10,000 lines of the same
// shape: the file is streamed, and what is remembered grows with the names of lists and the
// topics of one list, not with the lines. Peak memory is measured in a child of a small probe,
// as the reliability tests do, so that the test's own size stays out of the figure.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "tests/check/check_run.h"
#include "tests/e2e/harness.h"

namespace {

// lists of 999 topics each, whose documents are 20 files used in turn.
void WriteCatalogue(const Sandbox& box, const std::string& name, int lists) {
  std::ofstream out(box.Path(name), std::ios::binary);
  out << "ADDRESS 2:5020/1\r\nMAILPATH " << box.folder() << "/mail/\r\nBASEPATH " << box.folder() << "/docs/\r\n";
  char line[160];
  for (int l = 0; l < lists; ++l) {
    snprintf(line, sizeof line, "[list%05d] Frequently asked questions, volume %d\r\n", l, l);
    out << line;
    for (int t = 0; t < 999; ++t) {
      snprintf(line, sizeof line, "  topic%03d doc%02d.txt How to do thing %d of list %d\r\n", t,
               t % 20, t, l);
      out << line;
    }
  }
}

long PeakKiB(const Sandbox& box, const std::string& checker, const std::string& file,
             std::string* output) {
  std::string report = box.Path("peak-" + file);
  CheckRun run = RunProgram(QUORIN_PEAK_PROBE, {report, checker, file}, box.folder());
  EXPECT_EQ(run.exitCode, 0) << run.output << run.errors;
  *output = run.output;
  long kib = 0;
  FILE* in = fopen(report.c_str(), "r");
  if (in == nullptr) return 0;
  if (fscanf(in, "%ld", &kib) != 1) kib = 0;
  fclose(in);
  return kib;
}

TEST(CheckMemory, MillionLineCatalogueInTheMemoryOfASmallOne) {
  Sandbox box;
  box.MakeFolder("mail");
  box.MakeFolder("docs");
  for (int d = 0; d < 20; ++d) {
    char name[32];
    snprintf(name, sizeof name, "docs/doc%02d.txt", d);
    box.Write(name, "A document.\r\n");
  }
  WriteCatalogue(box, "small.Ctl", 10);
  WriteCatalogue(box, "big.Ctl", 1000);
  std::string checker = PlaceChecker(box);
  std::string smallOut, bigOut;
  long small = PeakKiB(box, checker, "small.Ctl", &smallOut);
  long big = PeakKiB(box, checker, "big.Ctl", &bigOut);
  std::printf("peak memory: %ld KiB for 10,002 lines, %ld KiB for 1,000,002 lines\n", small, big);
  EXPECT_EQ(smallOut, "small.Ctl: 0 errors, 0 warnings, 0 notes; 10 lists, 9990 topics, 9990 "
                      "documents checked; quorin F answers with 10 lines\n");
  EXPECT_EQ(bigOut, "big.Ctl: 0 errors, 0 warnings, 0 notes; 1000 lists, 999000 topics, 999000 "
                    "documents checked; quorin F answers with 1000 lines\n");
#if defined(QUORIN_SANITIZED)
  // The sanitizers' shadow memory and quarantine say nothing about the program's own needs.
#else
  ASSERT_GT(small, 0);
  // 990 more list names than the small file: well under 1 MiB between the two.
  EXPECT_LT(big, small + 1024);
#endif
}

}  // namespace
