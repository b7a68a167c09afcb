// The plan grammar every fault injector reads: what reads as a plan, what ends the run, and
// which calls a fault counts.
#include "tests/faults/fault_plan.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const char* const kKinds[] = {"open", "write", "flush"};

struct Read {
  int count;
  PlannedFault faults[kMostFaults];
};

Read ReadPlan(const char* plan) {
  Read r;
  r.count = ReadFaultPlan(plan, kKinds, 3, r.faults);
  return r;
}

TEST(FaultPlan, ReadsEachFaultWithItsKindCallWhatAndPathPart) {
  Read r = ReadPlan("write:3:ENOSPC,open:1:ahead90@MAIL/2.msg,flush:12:ERROR_IO_DEVICE");
  ASSERT_EQ(r.count, 3);
  EXPECT_EQ(r.faults[0].kind, 1);
  EXPECT_EQ(r.faults[0].target, 3);
  EXPECT_STREQ(r.faults[0].what, "ENOSPC");
  EXPECT_STREQ(r.faults[0].pathPart, "");
  EXPECT_EQ(r.faults[1].kind, 0);
  EXPECT_STREQ(r.faults[1].what, "ahead90");
  EXPECT_STREQ(r.faults[1].pathPart, "MAIL/2.msg");
  EXPECT_EQ(r.faults[2].target, 12);
  EXPECT_EQ(ReadPlan("").count, 0);
  EXPECT_EQ(ReadPlan(nullptr).count, 0);
}

TEST(FaultPlan, APlanThatDoesNotReadEndsTheRun) {
  const std::string tooLong(kLongestFaultWhat, 'E');
  for (const std::string& plan :
       {std::string("read:1:EIO"), std::string("write:0:EIO"), std::string("write::EIO"),
        std::string("write:1:"), std::string("write:1"), std::string("write:1:EIO,"),
        std::string("write:1:EIO;open:1:EIO"), std::string("write:1:EIO@"),
        std::string("Write:1:EIO"), std::string("write:1:" + tooLong),
        std::string("write:1:a,write:2:a,write:3:a,write:4:a,write:5:a,write:6:a,write:7:a,"
                    "write:8:a,write:9:a")}) {
    SCOPED_TRACE(plan);
    EXPECT_DEATH(ReadPlan(plan.c_str()), "does not read");
  }
}

struct NoEffect {};
bool SettleAny(const PlannedFault&, NoEffect&) { return true; }

TEST(FaultPlan, AFaultWithAPathPartCountsOnlyTheCallsOnPathsHoldingIt) {
  FaultPlan<NoEffect, 3> plan;
  plan.Load("open:2:EIO@MAIL,open:3:EIO", kKinds, SettleAny);
  // The calls: open a (1st of all), open MAIL/1 (2nd of all, 1st on MAIL), flush MAIL/2 (another
  // kind), open MAIL/2 (3rd of all, 2nd on MAIL: both faults fail it), open MAIL/3.
  EXPECT_FALSE(plan.Count(0, "a"));
  EXPECT_FALSE(plan.Count(0, "MAIL/1"));
  EXPECT_FALSE(plan.Count(2, "MAIL/2"));
  EXPECT_TRUE(plan.Count(0, "MAIL/2"));
  EXPECT_FALSE(plan.Count(0, "MAIL/3"));
  EXPECT_FALSE(plan.Count(0, nullptr));
  EXPECT_EQ(plan.calls[0], 5);
}

}  // namespace
