// First runs of the real program: the quickest signs that it starts, reads and answers.
#include <gtest/gtest.h>

#include "tests/e2e/harness.h"

TEST(Smoke, FewerThanTwoArgumentsDoNothing) {
  Sandbox box;
  RunResult r = box.Run({});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.output, "");
  r = box.Run({"F"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.output, "");
}

TEST(Smoke, CatalogueListing) {
  Sandbox box;
  box.WriteCatalogue({"[faq] Questions", "help help.txt How to ask", "[misc] Other"});
  std::string after;
  RunResult r = box.RunInto("dest", "old\r\n", {"F", "dest"}, &after);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.output, "");
  EXPECT_EQ(after, "old\r\n[FAQ] Questions\r\n[MISC] Other\r\n");
}
