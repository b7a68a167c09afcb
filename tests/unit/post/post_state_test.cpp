// The state file: its text read back, damaged lines left out, names that are not the
// packets' never taken.
#include "post/post_state.h"

#include <gtest/gtest.h>

namespace {

TEST(PostStateText, ReadsBackWhatItWrote) {
  // The three records cover the shapes a record can have here: posted only, posted with a pending
  // one, and pending only. Each is copied from the one before, so a field not set again keeps its
  // earlier value.
  PostState state;
  state.serial = 0x6b3aac7b;
  PostRecord posted;
  posted.key = "RULES S GENERAL RULES";
  posted.posted = {2027, 1, 1};
  posted.packet = "6b3aac79.pkt";
  PostRecord both = posted;
  both.key = "FAQ.GENERAL F";
  both.pending = true;
  both.pendingDate = {2027, 2, 1};
  both.temporary = "6b3aac80.tmp";
  both.pendingPacket = "6b3aac80.pkt";
  PostRecord onlyPending = both;
  onlyPending.key = "TEST L MAIL";
  // The packet name copied from above stays set; clearing the date alone is enough to leave the
  // posted line out.
  onlyPending.posted = {};
  state.records = {posted, both, onlyPending};
  std::string text = PostStateText(state);
  EXPECT_EQ(text,
            "quorin-post state 1\nserial\t6b3aac7b\n"
            "posted\t2027-01-01\t6b3aac79.pkt\tRULES S GENERAL RULES\n"
            "posted\t2027-01-01\t6b3aac79.pkt\tFAQ.GENERAL F\n"
            "pending\t2027-02-01\t6b3aac80.tmp\t6b3aac80.pkt\tFAQ.GENERAL F\n"
            "pending\t2027-02-01\t6b3aac80.tmp\t6b3aac80.pkt\tTEST L MAIL\n");
  PostState back = ReadPostState(text);
  EXPECT_EQ(back.serial, state.serial);
  // The text has four record lines but gives three records: the posted and pending lines of
  // FAQ.GENERAL F are joined again by their key.
  ASSERT_EQ(back.records.size(), 3u);
  // Writing the state again and comparing texts checks every field that is saved without comparing
  // the records one by one.
  EXPECT_EQ(PostStateText(back), text);
  const PostRecord* r = FindRecord(back, "TEST L MAIL");
  ASSERT_NE(r, nullptr);
  EXPECT_TRUE(r->pending);
  EXPECT_TRUE(r->posted.none());
}

TEST(PostStateText, ADamagedLineIsLeftOutAndNoPathIsTaken) {
  const char* text =
      "quorin-post state 1\r\n"
      "serial\t0000001g\n"                                         // not hex
      "posted\t2027-01-01\t../../etc/passwd\tA F\n"                // not a packet's name
      "posted\t2027-02-30\t00000001.pkt\tB F\n"                    // no such date
      "pending\t2027-01-01\t/tmp/x.tmp\t00000002.pkt\tC F\n"       // a path
      "pending\t2027-01-01\t00000002.pkt\t00000002.pkt\tD F\n"     // not a temporary name
      "posted\t2027-01-01\t00000003.pkt\tE\x01 F\n"                // a control character
      "posted\t2027-01-01\t00000003.PKT\tF F\n"                    // upper case: not ours
      "posted\t2027-01-01\t00000004.pkt\tG F\textra\n"
      "posted\t2027-01-05\t00000005.pkt\tH F";                     // no line end: still read
  // Each damaged line costs only itself: the reader goes on to the last line, whose key H F is the
  // one record left. The first line ends in CR LF and is accepted as well.
  PostState state = ReadPostState(text);
  // The serial has eight characters, but g is no hex digit, so the serial stays 0 instead of
  // taking the digits before it.
  EXPECT_EQ(state.serial, 0u);
  ASSERT_EQ(state.records.size(), 1u);
  EXPECT_EQ(state.records[0].key, "H F");
  EXPECT_EQ(state.records[0].packet, "00000005.pkt");
  EXPECT_TRUE(ReadPostState("").records.empty());
}

// Numbers are padded with zeros, so 1 gives 00000001, and seven digits are refused. The two kinds
// of name exclude each other by their extension, and the state file's own name is neither eight
// digits nor a .tmp.
TEST(PostPacketNames, EightLowerHexDigitsAndTheExtension) {
  EXPECT_EQ(PacketName(0x6b3aac79), "6b3aac79.pkt");
  EXPECT_EQ(TemporaryName(1), "00000001.tmp");
  EXPECT_TRUE(IsPacketName("deadbeef.pkt"));
  EXPECT_FALSE(IsPacketName("deadbeef.tmp"));
  EXPECT_FALSE(IsPacketName("deadbee.pkt"));
  EXPECT_FALSE(IsTemporaryName("deadbeef.pkt"));
  EXPECT_FALSE(IsTemporaryName("quorin-post.state"));
}

}  // namespace
