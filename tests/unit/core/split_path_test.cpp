// SplitPath: folder, base name and extension of a program path in both profiles, with "/"
// ending a folder besides "\" and ":" on a host where it is the separator (not on Windows).
#include <gtest/gtest.h>

#include <string>

#include "core/host.h"
#include "core/profile.h"
#include "core/short_text.h"

namespace {

std::string S(const ShortText& t) { return std::string(t.chars, t.length); }
ShortText T(const std::string& s) { return MakeText(s.data(), s.size()); }

// The three parts joined give the path back unless a part is cut: the folder keeps its closing
// separator and the extension its dot.
struct Case {
  std::string path;
  std::string folder;
  std::string name;
  std::string extension;
};

void ExpectSplits(const Case& c) {
  PathParts parts = SplitPath(T(c.path));
  EXPECT_EQ(S(parts.folder), c.folder) << "path '" << c.path << "'";
  EXPECT_EQ(S(parts.name), c.name) << "path '" << c.path << "'";
  EXPECT_EQ(S(parts.extension), c.extension) << "path '" << c.path << "'";
}

// The rule for the name's end stands for the whole profile here; the tests below also assert the
// part lengths that their rows rely on.
bool DosProfile() { return kNameEndsAtFirstDot; }

// Paths that split alike in both profiles.
TEST(SplitPath, BothProfiles) {
  // The last two rows mix "/" with ":", yet split alike on every host: the ":" comes after the
  // "/", so the folder ends there whether or not "/" counts.
  const Case cases[] = {
      {"C:\\TOOLS\\TOOL.EXE", "C:\\TOOLS\\", "TOOL", ".EXE"},
      {"", "", "", ""},
      {"TOOL.EXE", "", "TOOL", ".EXE"},
      {"TOOL", "", "TOOL", ""},
      {"C:\\TOOLS\\TOOL", "C:\\TOOLS\\", "TOOL", ""},
      {"C:TOOL.EXE", "C:", "TOOL", ".EXE"},
      {"C:\\", "C:\\", "", ""},
      {"C:\\TOOLS\\TOOL.", "C:\\TOOLS\\", "TOOL", "."},
      // A dot in the folder does not start the extension.
      {"C:\\MY.DIR\\TOOL", "C:\\MY.DIR\\", "TOOL", ""},
      {"C:\\MY.DIR\\TOOL.EXE", "C:\\MY.DIR\\", "TOOL", ".EXE"},
      {"/a:b", "/a:", "b", ""},
      {"a\\b/c:d", "a\\b/c:", "d", ""},
  };
  for (const Case& c : cases) ExpectSplits(c);
}

TEST(SplitPath, SlashByHost) {
  // On POSIX "/" ends the folder too; the last of "\", ":" and "/" wins.
  const Case slashEnds[] = {
      {"/opt/q.d/quorin", "/opt/q.d/", "quorin", ""},
      {"/usr/local/bin/quorin", "/usr/local/bin/", "quorin", ""},
      {"/srv/quorin.bin", "/srv/", "quorin", ".bin"},
      {"C:/A\\B/TOOL.EXE", "C:/A\\B/", "TOOL", ".EXE"},
      {"/", "/", "", ""},
  };
  // On Windows "/" is an ordinary character of a name, as on DOS and OS/2.
  const Case slashOrdinary[] = {
      {"C:/A\\B/T.EXE", "C:/A\\", "B/T", ".EXE"},
      {"x/y", "", "x/y", ""},
      {"/", "", "/", ""},
  };
  // Just one table can hold on a given host: "/" alone is all folder in the first and all name in
  // the second.
  if (kHostSlashEndsFolder) {
    for (const Case& c : slashEnds) ExpectSplits(c);
  } else {
    for (const Case& c : slashOrdinary) ExpectSplits(c);
  }
}

TEST(SplitPath, DosNameEndsAtTheFirstDotAndPartsAreCut) {
  if (!DosProfile()) GTEST_SKIP() << "dos profile only";
  // The expected parts below are worked out for these lengths, so the test stops here if one of
  // them differs.
  ASSERT_EQ(kFolderKeep, 67);
  ASSERT_EQ(kNameKeep, 8);
  ASSERT_EQ(kExtensionKeep, 4);
  std::string folder100 = "C:\\" + std::string(96, 'F') + "\\";  // 100 characters
  // "MY.TOOL.EXE" ends its name at the first dot, leaving ".TOOL.EXE", which is cut to the four
  // characters ".TOO". The dot counts as one of the four. In the last row the folder of 100 is cut
  // to 67 and so loses its closing separator.
  const Case cases[] = {
      {"D:\\SRV\\MY.TOOL.EXE", "D:\\SRV\\", "MY", ".TOO"},
      {"a.b.c", "", "a", ".b.c"},
      {"C:\\LONGNAMEXYZ.EXTRA", "C:\\", "LONGNAME", ".EXT"},
      {"C:\\EIGHTCHR.EXE", "C:\\", "EIGHTCHR", ".EXE"},
      {"C:\\NINECHARS", "C:\\", "NINECHAR", ""},
      {folder100 + "TOOL.EXE", folder100.substr(0, 67), "TOOL", ".EXE"},
  };
  for (const Case& c : cases) ExpectSplits(c);
  if (kHostSlashEndsFolder) {
    // The first dot opens the file name, so the name is empty and everything from the dot on is
    // extension, cut to ".pro".
    ExpectSplits({"/home/u/.profile", "/home/u/", "", ".pro"});
    // The folder is 68 characters with its "/", so the cut drops exactly that separator, while the
    // name is still taken from behind it.
    ExpectSplits({std::string(67, 'x') + "/NAME", std::string(67, 'x'), "NAME", ""});
  }
}

TEST(SplitPath, Os2NameEndsAtTheLastDotAndPartsKeep255) {
  if (DosProfile()) GTEST_SKIP() << "os2 profile only";
  ASSERT_EQ(kFolderKeep, 255);
  ASSERT_EQ(kNameKeep, 255);
  ASSERT_EQ(kExtensionKeep, 255);
  std::string folder100 = "C:\\" + std::string(96, 'F') + "\\";
  std::string name150(150, 'n');
  // The last dot decides, so "MY.TOOL" keeps its inner dot. The rows of 255 characters fill a
  // ShortText with a folder, a name or an extension alone, to show that no part is cut.
  const Case cases[] = {
      {"D:\\SRV\\MY.TOOL.EXE", "D:\\SRV\\", "MY.TOOL", ".EXE"},
      {"a.b.c", "", "a.b", ".c"},
      {"C:\\LONGNAMEXYZ.EXTRA", "C:\\", "LONGNAMEXYZ", ".EXTRA"},
      {folder100 + "TOOL.EXE", folder100, "TOOL", ".EXE"},
      {folder100 + name150 + ".e", folder100, name150, ".e"},  // exactly 255
      {std::string(254, 'y') + "\\", std::string(254, 'y') + "\\", "", ""},
      {std::string(255, 'n'), "", std::string(255, 'n'), ""},
      {"." + std::string(254, 'e'), "", "", "." + std::string(254, 'e')},
  };
  for (const Case& c : cases) ExpectSplits(c);
  if (kHostSlashEndsFolder) {
    ExpectSplits({"/home/u/.profile", "/home/u/", "", ".profile"});
    // The "/" is character 255, the last that fits, and must still be found and kept in the
    // folder.
    ExpectSplits({std::string(254, 'y') + "/", std::string(254, 'y') + "/", "", ""});
  }
}

}  // namespace
