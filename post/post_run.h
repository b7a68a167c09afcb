// One run of quorin-post: take the lock, finish what an earlier run left, decide what is due,
// answer each with quorin, write the packet, record, name, record again. Or, for --plan, say
// when each POST line is due.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "post/echo_message.h"
#include "post/packet.h"
#include "post/post_settings.h"
#include "post/post_state.h"

inline constexpr const char* kPostProgram = "quorin-post";
inline constexpr const char* kLockFileName = "quorin-post.lock";
inline constexpr int kQuorinSeconds = 30;
inline constexpr int kLockSeconds = 60;

// One due posting, answered: its messages' texts and subjects.
struct PostingAnswer {
  const PostEntry* entry = nullptr;
  std::string key;
  std::vector<PackedMessage> messages;
};

class PostRun {
 public:
  PostRun(const PostSettings& settings, const std::string& quorin, bool now);

  // Prints the plan to standard output; the exit code.
  int Plan();
  // Posts what is due; the exit code.
  int Post();

 private:
  void Log(const std::string& line) const;
  int PostLocked();
  bool ReadState();
  bool WriteState(const char* what);
  bool NamePacket(PostRecord& record, bool earlier);
  bool FinishPending(bool earlier);
  void RemoveLeftovers();
  std::vector<const PostEntry*> Due();
  bool Answer(const PostEntry& entry, const std::string& folder, PostingAnswer* answer);
  bool WritePacket(const std::vector<PostingAnswer>& answers);
  void LogSummary(size_t postings, const std::string& packet);

  PostSettings settings_;
  std::string quorin_;
  bool now_ = false;
  std::string folder_;  // POSTPATH, ending with "/"
  PacketTime time_;
  PostDate today_;
  PostState state_;
  uint32_t nextSerial_ = 0;
  size_t failures_ = 0;
};
