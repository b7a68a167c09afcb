// Complete runs of F, L and S through the fault-injecting build of the program, with the N-th
// call of one kind (open, read, pread, write, ftruncate, close, flock, readlink) failing as the
// system fails it, for every N the clean run reaches. Each run must end without a signal; exit 0
// only when no read or write after an open was lost; "I/O error" and exit 1 when one was (a
// read that ends before the file's size, too), or closing the destination failed, or the
// document could not be opened for a reason other than its absence; the destination keeps its
// prior content and, at exit 0, gains exactly the answer. An EINTR must be retried and a short
// write continued: both still give exit 0. A lock that the file system does not serve, and a
// program path that the kernel does not tell, change nothing.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/text_file.h"
#include "tests/e2e/harness.h"
#include "tests/reliability/spawn.h"

namespace {

struct Scenario {
  const char* name;
  std::vector<std::string> args;  // after the destination
  std::string prior;              // the destination before the run
};

struct Fault {
  const char* kind;
  const char* what;
};

const Fault kFaults[] = {
    {"open", "EACCES"},     {"open", "EIO"},      {"open", "EMFILE"},   {"open", "EINTR"},
    {"read", "EIO"},        {"read", "EINTR"},    {"read", "eof"},      {"pread", "EIO"},
    {"pread", "EINTR"},     {"pread", "eof"},     {"write", "ENOSPC"},  {"write", "EIO"},
    {"write", "EFBIG"},     {"write", "EINTR"},   {"write", "short"},   {"ftruncate", "EIO"},
    {"ftruncate", "EINTR"}, {"close", "EIO"},     {"close", "EINTR"},   {"flock", "ENOLCK"},
    {"readlink", "EACCES"},
};

std::string Lower(std::string s) {
  for (char& c : s) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  }
  return s;
}

bool Begins(const std::string& s, const std::string& prefix) {
  return s.compare(0, prefix.size(), prefix) == 0;
}

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::map<std::string, long> ReadCounts(const std::string& path) {
  std::map<std::string, long> counts;
  std::istringstream in(Slurp(path));
  std::string kind;
  long n = 0;
  while (in >> kind >> n) counts[kind] = n;
  return counts;
}

std::map<std::string, long> g_injected;  // faults injected, by kind, over all sweeps

class FaultSweep : public ::testing::Test {
 protected:
  void SetUp() override {
    // The sandbox's copy of the program is replaced by the fault-injecting build.
    std::filesystem::copy_file(QUORIN_FAULTY_BINARY, box_.program(),
                               std::filesystem::copy_options::overwrite_existing);
    std::string padding;  // makes the control file take more than one read
    for (int i = 0; padding.size() < kTextBufferSize + 5000; ++i) {
      padding += "; padding line " + std::to_string(i) + "\r\n";
    }
    std::vector<std::string> catalogue = {padding + "[faq] Frequently asked",
                                          "help help.txt How to ask", "rules rules.txt The rules",
                                          "[other] More", "intro intro.txt Start here",
                                          "gone gone.txt Not there", "lf lf.txt LF lines"};
    box_.WriteCatalogue(catalogue);
    box_.Write("docs/help.txt", "Ask politely.\r\nWait a day.\nThen ask again.");
    std::string big;  // several reads and writes
    for (int i = 0; big.size() < 2 * kTextBufferSize + 5000; ++i) {
      big += "intro line " + std::to_string(i) + "\r\n";
    }
    box_.Write("docs/intro.txt", big);
    std::string lf;  // each line end rewritten: several flushes of the write buffer
    for (int i = 0; lf.size() < 2 * kTextBufferSize + 5000; ++i) {
      lf += "lf line " + std::to_string(i) + "\n";
    }
    box_.Write("docs/lf.txt", lf);
    answers_["F"] = CrLf({"[FAQ] Frequently asked", "[OTHER] More"});
    answers_["L"] = CrLf({"[FAQ] Frequently asked", "HELP: How to ask", "RULES: The rules"});
    answers_["S"] = CrLf({"HELP: How to ask", "--------------------", "Ask politely.",
                          "Wait a day.", "Then ask again."});
    answers_["Sbig"] = CrLf({"INTRO: Start here", "--------------------"}) + big;
    answers_["Slf"] = CrLf({"LF: LF lines", "--------------------"});
    for (size_t at = 0, next; at < lf.size(); at = next + 1) {
      next = lf.find('\n', at);
      answers_["Slf"] += lf.substr(at, next - at) + "\r\n";
    }
    answers_["Sgone"] = CrLf({"GONE: Not there", "--------------------", "* Lost in Space"});
    lostAnswer_["S"] = CrLf({"HELP: How to ask", "--------------------", "* Lost in Space"});
    lostAnswer_["Sgone"] = answers_["Sgone"];
    lostAnswer_["Slf"] = CrLf({"LF: LF lines", "--------------------", "* Lost in Space"});
    lostAnswer_["Sbig"] = CrLf({"INTRO: Start here", "--------------------", "* Lost in Space"});
  }

  SpawnResult RunWith(const Scenario& s, const std::string& fault) {
    box_.Write("dest.txt", s.prior);
    std::remove(box_.Path("fault.log").c_str());
    std::vector<std::string> args = {s.args[0], box_.Path("dest.txt")};
    args.insert(args.end(), s.args.begin() + 1, s.args.end());
    SpawnOptions options;
    options.workingFolder = box_.folder();
    options.environment = {"QUORIN_FAULT=" + fault, "QUORIN_FAULT_LOG=" + box_.Path("fault.log"),
                           "QUORIN_FAULT_COUNTS=" + box_.Path("counts.txt")};
    return Spawn(box_.program(), args, options);
  }

  // Which file a logged path is: control, dest, stdout or doc.
  std::string Category(const std::string& path) {
    std::string p = Lower(path);
    if (p == Lower(box_.Path("quorin.Ctl"))) return "control";
    if (p == Lower(box_.Path("dest.txt"))) return "dest";
    if (path == "<stdout>") return "stdout";
    return "doc";
  }

  void Sweep(const char* answerKey, const Scenario& s) {
    const std::string answer = answers_.at(answerKey);
    const std::string opened = s.prior.substr(0, s.prior.find('\x1a'));
    SpawnResult clean = RunWith(s, "");
    ASSERT_EQ(clean.exitCode, 0) << s.name;
    ASSERT_EQ(box_.Read("dest.txt"), opened + answer) << s.name << ": the clean run";
    std::map<std::string, long> counts = ReadCounts(box_.Path("counts.txt"));

    for (const Fault& f : kFaults) {
      for (long n = 1; n <= counts[f.kind]; ++n) {
        std::string plan = std::string(f.kind) + ":" + std::to_string(n) + ":" + f.what;
        SCOPED_TRACE(std::string(s.name) + " with " + plan);
        SpawnResult r = RunWith(s, plan);
        std::string dest = box_.Read("dest.txt");
        std::string log = Slurp(box_.Path("fault.log"));
        ASSERT_EQ(r.signal, 0) << "ended by a signal";
        ASSERT_FALSE(log.empty()) << "the fault was not injected";
        ++g_injected[f.kind];
        std::istringstream fields(log);
        std::string kind, number, what, path;
        fields >> kind >> number >> what >> path;
        std::string file = Category(path);
        std::string kindName = f.kind, whatName = f.what;
        std::map<std::string, long> after = ReadCounts(box_.Path("counts.txt"));

        bool docAbsent = kindName == "open" && file == "doc" && whatName == "EACCES";
        if (whatName == "EINTR" || whatName == "short" || kindName == "flock" ||
            kindName == "readlink" || (kindName == "close" && file != "dest") || docAbsent) {
          // Retried, continued, harmless, or answered in the destination: a normal end.
          std::string want = answer;
          if (docAbsent) want = lostAnswer_.at(answerKey);
          EXPECT_EQ(r.exitCode, 0) << r.output;
          EXPECT_EQ(r.output, "");
          EXPECT_TRUE(dest == opened + want) << "destination differs from prior + answer";
          if (kindName == "write") {
            EXPECT_EQ(after["write"], counts["write"] + 1) << "no write after it";
          }
          if (kindName == "read" && whatName == "EINTR") {
            EXPECT_EQ(after["read"], counts["read"] + 1);
          }
        } else if ((kindName == "open" && file != "doc") || kindName == "pread" ||
                   kindName == "ftruncate") {
          // The control file or the destination did not open.
          EXPECT_EQ(r.exitCode, 1);
          EXPECT_EQ(r.output, file == "control" ? "Can't open .CTL-file!\r\n" : "Can't open dest file\r\n");
          EXPECT_TRUE(dest == s.prior) << "destination changed";
        } else if (kindName == "close") {
          // Closing the destination failed after its data was written.
          EXPECT_EQ(r.exitCode, 1);
          EXPECT_EQ(r.output, "I/O error\r\n");
          EXPECT_TRUE(Begins(dest, opened)) << "prior content lost";
        } else {
          // A read or write after an open was lost.
          EXPECT_EQ(r.exitCode, 1);
          // Also when the settings could not be read: the run names the lost read, not a
          // missing setting.
          EXPECT_EQ(r.output, "I/O error\r\n");
          if (dest != s.prior) {
            ASSERT_TRUE(Begins(dest, opened)) << "prior content lost";
            std::string added = dest.substr(opened.size());
            EXPECT_TRUE(Begins(answer, added)) << "what was added is not the start of the answer";
          }
        }
      }
    }
  }

  Sandbox box_;
  std::map<std::string, std::string> answers_;
  std::map<std::string, std::string> lostAnswer_;
};

TEST_F(FaultSweep, ListCatalogue) { Sweep("F", {"F", {"F"}, "old text\r\n\x1a"}); }
TEST_F(FaultSweep, ListCatalogueIntoFileWithoutEndMark) { Sweep("F", {"F plain", {"F"}, "old text\r\n"}); }
TEST_F(FaultSweep, ListTopics) { Sweep("L", {"L", {"L", "-S", "faq"}, "old\r\n\x1a"}); }
TEST_F(FaultSweep, SendDocument) { Sweep("S", {"S", {"S", "-S", "faq", "-C", "help"}, "old\r\n\x1a"}); }
TEST_F(FaultSweep, SendLargeDocument) {
  Sweep("Sbig", {"S big", {"S", "-S", "other", "-C", "intro"}, "old\r\n\x1a"});
}
TEST_F(FaultSweep, SendLargeDocumentOfLfLines) {
  Sweep("Slf", {"S lf", {"S", "-S", "other", "-C", "lf"}, "old\r\n\x1a"});
}
TEST_F(FaultSweep, SendMissingDocument) {
  Sweep("Sgone", {"S gone", {"S", "-S", "other", "-C", "gone"}, "old\r\n\x1a"});
}

TEST(FaultSweepSummary, Report) {
  long total = 0;
  for (const auto& [kind, count] : g_injected) {
    std::cout << "faults injected: " << kind << " " << count << "\n";
    total += count;
  }
  std::cout << "faults injected: total " << total << "\n";
  SUCCEED();
}

}  // namespace
