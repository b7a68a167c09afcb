// FindQuorin and ControlFileOf: the quorin a companion runs and the control file it reads.
#include "companion/quorin_path.h"

#include <stdlib.h>
#include <unistd.h>

#include <fstream>

#include <gtest/gtest.h>

namespace {

TEST(FindQuorin, AGivenPathIsTakenAsItsRealPath) {
  // An array, not a pointer to a literal, because mkdtemp writes the final name into it.
  char folder[] = "/tmp/quorin-path-test.XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  std::string dir = folder;
  std::ofstream(dir + "/quorin") << "#!/bin/sh\n";
  ASSERT_EQ(symlink((dir + "/quorin").c_str(), (dir + "/link").c_str()), 0);

  // The link is resolved first, so the control file is quorin.Ctl beside the real program and not
  // link.Ctl.
  QuorinFound found = FindQuorin(dir + "/link");
  EXPECT_EQ(found.quorin, dir + "/quorin");
  EXPECT_EQ(ControlFileOf(found.quorin), dir + "/quorin.Ctl");

  QuorinFound missing = FindQuorin(dir + "/nothing");
  EXPECT_TRUE(missing.quorin.empty());
  // The message must name the path that was tried and the option that sets it.
  EXPECT_NE(missing.error.find(dir + "/nothing"), std::string::npos);
  EXPECT_NE(missing.error.find("--quorin"), std::string::npos);

  // rmdir removes only an empty folder, so the link and the file go first.
  unlink((dir + "/link").c_str());
  unlink((dir + "/quorin").c_str());
  rmdir(folder);
}

}  // namespace
