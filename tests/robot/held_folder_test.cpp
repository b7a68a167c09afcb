// What another local user can plant around the robot's folders: links named like a dead
// robot's private folder, and a path to a netmail folder of root's that another user could
// change while a robot started as root works in it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/robot/robot_harness.h"

namespace {

using Names = std::vector<std::string>;

// The control file with MAILPATH set to another folder of the sandbox.
void SetMailPath(const RobotBox& box, const std::string& relative) {
  // Works once per box, and only on a control file that still names mail/: when the old setting is
  // not found, find gives npos and replace throws std::out_of_range. Only the text changes; the
  // folder itself may be made before or after. Callers end the path with a slash, as the replaced
  // one does.
  std::string text = box.Read("quorin.Ctl");
  std::string old = "MAILPATH " + box.Path("mail/");
  text.replace(text.find(old), old.size(), "MAILPATH " + box.Path(relative));
  box.WriteControlText(text);
}

// Takes the folder as an argument because some cases move the netmail folder to spool/mail. Names
// starting with a dot are listed too, and the sort is needed because directory_iterator promises
// no order.
std::vector<std::string> NamesIn(const RobotBox& box, const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(box.Path(folder))) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// A process id that is surely gone: a child that ended.
pid_t GoneProcess() {
  pid_t gone = fork();
  // _exit ends the child at once, without running the exit handlers or flushing the output buffers
  // it copied from the test process.
  if (gone == 0) _exit(0);
  waitpid(gone, nullptr, 0);
  return gone;
}

// Each link carries a dead process id, so by name alone it is due for removal. A cleanup that
// followed the links would empty the netmail folder or the secret one, or delete the sysop's
// message.
TEST(RobotHeldFolder, LinksNamedLikeADeadRobotsFolderAreLeftAloneAndTold) {
  RobotBox box;
  box.WriteControl();
  box.Message(2, RequestFrom(1));
  box.Write("mail/private.msg", "the sysop's own mail");
  std::filesystem::create_directory(box.Path("secret"));
  box.Write("secret/key", "root's");
  chmod(box.Path("secret").c_str(), 0700);
  std::string stem = "quorin-robot." + std::to_string(GoneProcess());
  const struct {
    std::string name;
    std::string to;
  } links[] = {{stem + ".mail00", box.Path("mail")}, {stem + ".root00", box.Path("secret")},
               {stem + ".file00", box.Path("mail/private.msg")}};
  for (const auto& link : links) {
    // The third target is a file, not a folder. On POSIX systems this call makes the same symbolic
    // link whatever the target is.
    std::filesystem::create_directory_symlink(link.to, box.Path(link.name));
  }
  RobotResult r = box.Run();
  EXPECT_EQ(r.exitCode, 0) << r.log;
  EXPECT_EQ(box.MailNames(), (Names{"2.msg", "3.msg", "private.msg", "quorin-robot.lock"}));
  EXPECT_EQ(box.Read("mail/private.msg"), "the sysop's own mail");
  EXPECT_EQ(box.Read("secret/key"), "root's");
  for (const auto& link : links) {
    // The link itself must survive as well as its target, and the log must name each one exactly
    // once.
    EXPECT_TRUE(std::filesystem::is_symlink(box.Path(link.name))) << link.name;
    EXPECT_EQ(CountLines(r.log, "left " + box.Path(link.name) + " alone: it is named like a "
                                "folder of a dead robot's, but not a folder (a link or a file)"),
              1)
        << r.log;
  }
}

TEST(RobotHeldFolder, AnotherUsersFolderNamedLikeADeadRobotsIsLeftAlone) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can make a folder of another user's";
  RobotBox box;
  box.WriteControl();
  box.Message(2, RequestFrom(1));
  std::string name = "quorin-robot." + std::to_string(GoneProcess()) + ".Ab12Cd";
  std::filesystem::create_directory(box.Path(name));
  box.Write(name + "/answer", "nobody's");
  // Only the folder changes hands, while the file in it stays root's. The name holds a dead
  // process id, so the owner is the one reason left to keep the folder.
  ASSERT_EQ(chown(box.Path(name).c_str(), 65534, 65534), 0);
  RobotResult r = box.Run();
  EXPECT_EQ(r.exitCode, 0) << r.log;
  EXPECT_EQ(box.Read(name + "/answer"), "nobody's");
  // The wording depends on whether the system has a name for user 65534. The sum accepts either
  // form, but not both and not neither.
  EXPECT_EQ(CountLines(r.log, "left " + box.Path(name) + " alone: it is named like a folder of a "
                              "dead robot's, but it belongs to nobody (65534)") +
                CountLines(r.log, "but it belongs to user 65534"),
            1)
      << r.log;
}

// Root works as root only in a netmail folder of root's whose path no other user can change.
TEST(RobotHeldFolder, RootWorksInRootsFolderOnlyWhereNoOtherUserCanChangeItsPath) {
  // A world-writable folder on the path is accepted with the sticky bit (01777) and refused
  // without it (0777): the bit keeps users from renaming or removing entries that are not theirs,
  // so they cannot put another folder in the place of root's.
  if (geteuid() != 0) GTEST_SKIP() << "the check is made for a robot started as root";
  const struct {
    const char* what;
    void (*change)(const RobotBox& box);
    const char* refused;  // the end of the refusal's reason, nullptr: answered
  } cases[] = {
      {"a folder only root writes", [](const RobotBox&) {}, nullptr},
      {"a sticky folder on its path",
       [](const RobotBox& box) { chmod(box.folder().c_str(), 01777); }, nullptr},
      {"a link of root's on its path",
       [](const RobotBox& box) {
         // "here" points back to the sandbox, so here/mail/ is the same folder as mail/. The test
         // runs as root, which makes the link root's, and that is what lets it pass.
         std::filesystem::create_directory_symlink(box.folder(), box.Path("here"));
         SetMailPath(box, "here/mail/");
       },
       nullptr},
      {"a folder on its path others may write",
       [](const RobotBox& box) { chmod(box.folder().c_str(), 0777); },
       " can be written by another user than root"},
      {"the folder itself written by its group",
       [](const RobotBox& box) { chmod(box.Path("mail").c_str(), 0775); },
       "/mail can be written by another user than root"},
      {"a folder on its path of another user's",
       [](const RobotBox& box) {
         std::filesystem::create_directory(box.Path("spool"));
         std::filesystem::rename(box.Path("mail"), box.Path("spool/mail"));
         SetMailPath(box, "spool/mail/");
         // The mail folder inside stays root's. The parent's owner could still rename it and put
         // another in its place, so the parent alone is enough for a refusal.
         EXPECT_EQ(chown(box.Path("spool").c_str(), 65534, 65534), 0);
       },
       "/spool can be written by another user than root"},
      {"a link of another user's on its path",
       [](const RobotBox& box) {
         std::filesystem::create_directory(box.Path("spool"));
         std::filesystem::rename(box.Path("mail"), box.Path("spool/mail"));
         std::filesystem::create_directory_symlink(box.Path("spool"), box.Path("in"));
         // lchown changes the owner of the link itself, where chown would follow it and give away
         // spool. With spool still root's, the link is the only cause of the refusal.
         EXPECT_EQ(lchown(box.Path("in").c_str(), 65534, 65534), 0);
         SetMailPath(box, "in/mail/");
       },
       "/in is a link of another user than root"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RobotBox box;
    box.WriteControl();
    box.Message(2, RequestFrom(1));
    c.change(box);
    // Asked after the change, since two of the cases have moved the folder. It is used only for
    // refused cases; the answered ones leave the messages in mail/.
    std::string mail = std::filesystem::exists(box.Path("spool/mail")) ? "spool/mail" : "mail";
    RobotResult r = box.Run();
    if (c.refused == nullptr) {
      EXPECT_EQ(r.exitCode, 0) << r.log;
      EXPECT_TRUE(MarkedReceived(box, 2));
      continue;
    }
    EXPECT_EQ(r.exitCode, 1) << r.log;
    // Each case gives only the end of the reason, from the offending part of the path on; the
    // advice that follows is the same for all of them.
    EXPECT_EQ(CountLines(r.log, std::string(c.refused) + ", so another user could turn a robot "
                                "that runs as root to another folder; give the folder to the "
                                "tosser's user"),
              1)
        << r.log;
    // Equal bytes show that the request was not marked as received, so it is still there to be
    // answered once the folder is put right.
    EXPECT_EQ(box.Read(mail + "/2.msg"), MsgBytes(RequestFrom(1)));
    EXPECT_EQ(NamesIn(box, mail), (Names{"2.msg"}));  // not even the lock file
  }
}

// A link of root's is accepted further up the path, as the test above shows, but not as the last
// part of MAILPATH, even though this one is root's too and leads to a folder that is otherwise
// accepted.
TEST(RobotHeldFolder, RootDoesNotFollowALinkToTheFolder) {
  if (geteuid() != 0) GTEST_SKIP() << "the link is refused to a robot started as root";
  RobotBox box;
  box.WriteControl();
  // MAILPATH ends with a slash, which makes the system look through the link when it resolves the
  // path, so the refusal must hold for that spelling too.
  SetMailPath(box, "netmail/");
  box.Message(2, RequestFrom(1));
  std::filesystem::create_directory_symlink(box.Path("mail"), box.Path("netmail"));
  RobotResult r = box.Run();
  EXPECT_EQ(r.exitCode, 1) << r.log;
  EXPECT_EQ(CountLines(r.log, "refused: the netmail folder " + box.Path("netmail/") +
                                  " is a link, which a robot started as root does not follow; "
                                  "set MAILPATH to the folder itself"),
            1)
      << r.log;
  // Neither a reply nor quorin-robot.lock: the run is refused before anything is written in the
  // folder the link leads to.
  EXPECT_EQ(box.MailNames(), (Names{"2.msg"}));
}

}  // namespace
