// The companions' start checks the control file in the memory of a small one, however long its
// catalogue and however many warnings it holds: only the settings are read, and only errors are
// kept. Peak memory is measured in a child of a small probe, as the checker's memory test does.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/check/check_run.h"
#include "tests/e2e/harness.h"

namespace {

// lists of 999 topics each; every topic's description holds " ; see also", a warning of
// quorin-check's on each of those lines.
void WriteCatalogue(const Sandbox& box, int lists) {
  std::ofstream out(box.Path("quorin.Ctl"), std::ios::binary);
  out << "ADDRESS 2:5020/1\r\nMAILPATH " << box.folder() << "/mail/\r\nBASEPATH " << box.folder()
      << "/docs/\r\n";
  char line[160];
  for (int l = 0; l < lists; ++l) {
    snprintf(line, sizeof line, "[list%05d] Frequently asked questions, volume %d\r\n", l, l);
    out << line;
    for (int t = 0; t < 999; ++t) {
      snprintf(line, sizeof line, "  topic%03d doc%02d.txt How to do thing %d ; see also\r\n", t,
               t % 20, t);
      out << line;
    }
  }
}

std::string Place(const Sandbox& box, const char* built, const char* name) {
  std::string path = box.Path(name);
  std::filesystem::copy_file(built, path, std::filesystem::copy_options::overwrite_existing);
  std::filesystem::permissions(path, std::filesystem::perms::owner_all);
  return path;
}

struct Peak {
  long kib = 0;
  CheckRun run;
};

Peak PeakOf(const Sandbox& box, const std::vector<std::string>& command) {
  std::string report = box.Path("peak");
  std::vector<std::string> args = {report};
  args.insert(args.end(), command.begin(), command.end());
  Peak peak;
  peak.run = RunProgramWith(QUORIN_PEAK_PROBE, args, box.folder(), {"TMPDIR=" + box.Path("tmp")});
  FILE* in = fopen(report.c_str(), "r");
  if (in == nullptr) return peak;
  if (fscanf(in, "%ld", &peak.kib) != 1) peak.kib = 0;
  fclose(in);
  return peak;
}

TEST(CompanionMemory, AMillionLinesWithAWarningEachStartInTheMemoryOfAFewThousand) {
  Sandbox box;
  for (const char* folder : {"mail", "docs", "tmp"}) box.MakeFolder(folder);
  for (int d = 0; d < 20; ++d) {
    char name[32];
    snprintf(name, sizeof name, "docs/doc%02d.txt", d);
    box.Write(name, "A document.\r\n");
  }
  std::string robot = Place(box, QUORIN_ROBOT_BINARY, "quorin-robot");
  std::string freq = Place(box, QUORIN_FREQ_BINARY, "quorin-freq");
  box.Write("in.req", "FAQ.list00000.topic001\r\n");
  box.Write("in.srf", "Sysop Ann User\nAKA 2:5020/9@fidonet\nRequestList " + box.Path("in.req") +
                          "\nResponseList " + box.Path("out.rsp") + "\n");
  long small[2] = {0, 0}, big[2] = {0, 0};
  for (int lists : {3, 1000}) {
    SCOPED_TRACE(lists);
    WriteCatalogue(box, lists);
    Peak r = PeakOf(box, {robot});
    EXPECT_EQ(r.run.exitCode, 0) << r.run.errors;
    std::remove(box.Path("out.rsp").c_str());
    Peak f = PeakOf(box, {freq, box.Path("in.srf")});
    EXPECT_EQ(f.run.exitCode, 0) << f.run.errors;
    // The one name was answered: the document of topic001 is doc01.txt.
    EXPECT_NE(box.Read("out.rsp").find("TOPIC001.TXT"), std::string::npos) << f.run.errors;
    long* into = lists == 3 ? small : big;
    into[0] = r.kib;
    into[1] = f.kib;
  }
  std::printf("peak memory: robot %ld / %ld KiB, quorin-freq %ld / %ld KiB for 3,004 / 1,000,003 "
              "lines\n", small[0], big[0], small[1], big[1]);
#if defined(QUORIN_SANITIZED)
  // The sanitizers' shadow memory and quarantine say nothing about the programs' own needs.
#else
  for (int i = 0; i < 2; ++i) {
    ASSERT_GT(small[i], 0);
    // Keeping the warnings alone would take well over 100 MiB.
    EXPECT_LT(big[i], small[i] + 1024) << (i == 0 ? "quorin-robot" : "quorin-freq");
  }
#endif
}

}  // namespace
