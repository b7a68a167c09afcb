// The run of quorin-post, in the order that posts each due posting exactly once: the packet is
// whole on disk before the state names it, and named before the state calls it posted.
#include "post/post_run.h"

#include <algorithm>
#include <set>

#include "companion/child_run.h"
#include "companion/full_path.h"
#include "companion/log_line.h"
#include "post/command_line.h"
#include "post/post_host.h"

namespace {

// Room for a whole answer of the most parts, and the lines quorin adds.
size_t AnswerLimit(size_t postSize) { return kMaxPostParts * postSize + 4096; }

// For 'F' the arguments are just F and the answer file. Every other command adds -S with the list,
// and 'S' adds -C with the topic as well, giving S, dest, -S, list, -C, topic.
std::vector<std::string> QuorinArguments(const PostWhat& what, const std::string& dest) {
  std::vector<std::string> args = {std::string(1, what.command), dest};
  if (what.command == 'F') return args;
  args.insert(args.end(), {"-S", what.list});
  if (what.command == 'S') args.insert(args.end(), {"-C", what.topic});
  return args;
}

// The order of the tests decides the message: a run that timed out is reported as that even if a
// signal is set too, and the exit code is used only when nothing before it applies.
std::string ChildFault(const ChildRun& run) {
  if (!run.started) return "quorin could not be started: " + ErrorText(run.error);
  if (run.timedOut) return "quorin took longer than " + std::to_string(kQuorinSeconds) + " s";
  if (run.signal != 0) return "quorin was ended by " + SignalText(run.signal);
  if (run.error != 0) return "quorin could not be waited for: " + ErrorText(run.error);
  // What quorin printed goes inside the brackets of one log line, so its line ends at the back are
  // cut off.
  std::string said = run.output;
  while (!said.empty() && (said.back() == '\n' || said.back() == '\r')) said.pop_back();
  return "quorin ended with exit code " + std::to_string(run.exitCode) +
         (said.empty() ? "" : " (" + said + ")");
}

std::string Plural(size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// A number for the packet whose names, temporary and final, are both free.
uint32_t FreePacketNumber(const std::string& folder, uint32_t from) {
  // Both names must be free because the packet is written under one and moved to the other later.
  // If 1000 is taken in either form and 1001 in neither, the result is 1001. The number is not
  // reserved; the lock held by the run keeps other runs from choosing it.
  uint32_t n = from;
  while (PostNameExists(folder + PacketName(n)) || PostNameExists(folder + TemporaryName(n))) ++n;
  return n;
}

}  // namespace

PostRun::PostRun(const PostSettings& settings, const std::string& quorin, bool now)
    : settings_(settings), quorin_(quorin), now_(now), folder_(settings.postPath) {
  // The clock is read once, so the packet, its messages and the state carry the same date even
  // when the run goes past midnight. If it cannot be read, today_ stays empty and Post and Plan
  // stop on that.
  if (PostLocalNow(&time_)) today_ = {time_.year, time_.month, time_.day};
}

void PostRun::Log(const std::string& line) const { WriteLogLine(kPostProgram, line); }

bool PostRun::ReadState() {
  PostFileRead read = PostReadFile(folder_ + kStateFileName, kMaxStateBytes);
  // No state file means a first run: state_ stays empty and every posting counts as never posted.
  // An unreadable or cut file must not be treated that way, or postings already made would go out
  // again; hence the false below.
  if (read.error == kPostNoFile) return true;
  if (read.error != 0 || !read.complete) {
    Log("cannot read the state " + folder_ + kStateFileName + ": " +
        (read.error != 0 ? ErrorText(read.error) : "it is larger than any quorin-post writes"));
    return false;
  }
  state_ = ReadPostState(read.bytes);
  return true;
}

// The state keeps the records of the POST lines there are now, and every pending one.
bool PostRun::WriteState(const char* what) {
  std::set<std::string> keys;
  for (const PostEntry& e : settings_.posts) keys.insert(PostLineKey(e.line));
  // A pending record stays even when its POST line is gone, because it alone tells which temporary
  // file is to get which name. Erasing moves the records behind it, so pointers from FindRecord
  // must not be used after this call.
  std::erase_if(state_.records,
                [&](const PostRecord& r) { return !r.pending && keys.count(r.key) == 0; });
  int error = PostReplaceFile(folder_ + kStateFileName, PostStateText(state_));
  if (error == 0) error = PostFlushFolder(folder_);
  if (error == 0) return true;
  Log(std::string("cannot record ") + what + " in the state " + folder_ + kStateFileName + ": " +
      ErrorText(error));
  ++failures_;
  return false;
}

// Gives a recorded packet its name; another file of that name keeps its own, and the packet
// takes the next free one.
bool PostRun::NamePacket(PostRecord& r, bool earlier) {
  std::string temporary = folder_ + r.temporary;
  // Reached when a run named the packet but ended before recording it as posted. The missing
  // temporary file is the proof, so the caller goes on to record it.
  if (!PostNameExists(temporary)) return true;  // named before the run ended
  std::string name = r.pendingPacket;
  int error = PostNameFile(temporary, folder_ + name);
  if (error == kPostNameTaken) {
    // The state already holds the old name, but that file belongs to something else. A fresh
    // number is looked for once; if naming fails again, the record stays pending for the next run.
    name = PacketName(FreePacketNumber(folder_, static_cast<uint32_t>(PostEpochSeconds())));
    error = PostNameFile(temporary, folder_ + name);
  }
  if (error != 0) {
    Log("cannot name the packet " + temporary + " as " + name + ": " + ErrorText(error));
    ++failures_;
    return false;
  }
  if (earlier) Log("named the packet " + name + " that an earlier run wrote and recorded");
  // All postings of one run share a packet, so each record with this temporary name, r among them,
  // has to learn the name it really got.
  for (PostRecord& same : state_.records) {
    if (same.pending && same.temporary == r.temporary) same.pendingPacket = name;
  }
  return true;
}

// The packets the state records as written: named (once), the folder flushed, then recorded as
// posted.
bool PostRun::FinishPending(bool earlier) {
  bool any = false;
  for (PostRecord& r : state_.records) {
    if (!r.pending) continue;
    any = true;
    // Stopping here leaves the state file as it was, still pending. Packets already named in this
    // loop are recognised at the next run by their missing temporary files.
    if (!NamePacket(r, earlier)) return false;
    // Settles all records of the packet at once, so it is named a single time. With A and B in one
    // packet and C in another, A names the first and settles B too, B is skipped, and C names the
    // second.
    for (PostRecord& same : state_.records) {
      if (!same.pending || same.temporary != r.temporary) continue;
      same.posted = same.pendingDate;
      same.packet = same.pendingPacket;
      same.pending = false;
    }
  }
  if (!any) return true;
  // The names must be on disk before the state says posted. The other way round, a crash could
  // leave a posting recorded as done whose packet never got its name.
  if (int error = PostFlushFolder(folder_); error != 0) {
    Log("cannot flush the folder " + folder_ + ": " + ErrorText(error));
    ++failures_;
    return false;
  }
  return WriteState("the packets named");
}

// Packets under their temporary names that no state record names: a run ended before it
// recorded them, so their postings are still due and are written again.
void PostRun::RemoveLeftovers() {
  // The names are collected first, so that no file is removed while the folder is still being
  // listed.
  std::vector<std::string> leftovers;
  PostListFolder(folder_, [&](const char* name) {
    if (IsTemporaryName(name)) leftovers.push_back(name);
  });
  for (const std::string& name : leftovers) {
    if (PostRemoveFile(folder_ + name) == 0) {
      Log("removed " + folder_ + name + ", a packet that an earlier run did not record");
    }
  }
}

std::vector<const PostEntry*> PostRun::Due() {
  // The pointers lead into settings_.posts, which must not change while they are in use.
  std::vector<const PostEntry*> due;
  std::set<std::string> seen;
  for (const PostEntry& e : settings_.posts) {
    std::string key = PostLineKey(e.line);
    // Records are found by key, so two lines with the same key would share one; the first line
    // wins, and that holds with now_ too.
    if (!seen.insert(key).second) {
      Log("control file line " + std::to_string(e.lineNumber) + ": " + key +
          " is posted by an earlier POST line already");
      continue;
    }
    const PostRecord* r = FindRecord(state_, key);
    // Without a record the last date is the empty one, which stands for never posted.
    PostDate last = r != nullptr ? r->posted : PostDate{};
    if (now_ || IsDue(e.line.when, last, today_)) due.push_back(&e);
  }
  return due;
}

// Runs quorin for the posting into a file of its own and makes its messages; false (logged)
// when the answer is no posting.
bool PostRun::Answer(const PostEntry& e, const std::string& folder, PostingAnswer* out) {
  // The chain below does one step per branch and goes on only if the step before it worked. The
  // first failure fills why; an empty why after the chain means a whole answer in read.bytes.
  std::string key = PostLineKey(e.line);
  std::string dest = folder + kFolderEnd + "answer-" + std::to_string(e.lineNumber);
  std::string why;
  PostFileRead read;
  if (int error = PostCreateAnswerFile(dest); error != 0) {
    why = "cannot make the answer file " + dest + ": " + ErrorText(error);
  } else if (ChildRun run = RunChild(quorin_, QuorinArguments(e.line.what, dest), kQuorinSeconds);
             !EndedWithZero(run)) {
    why = ChildFault(run);
  } else if (read = PostReadFile(dest, AnswerLimit(settings_.postSize)); read.error != 0) {
    why = "cannot read quorin's answer: " + ErrorText(read.error);
  } else if (!read.complete) {
    why = "quorin's answer needs more than " + std::to_string(kMaxPostParts) +
          " parts of POSTSIZE " + std::to_string(settings_.postSize) + " bytes";
  } else if (const char* fault = AnswerFault(e.line.what, read.bytes)) {
    why = fault;
  }
  std::vector<std::string> parts;
  if (why.empty()) parts = SplitAtLineEnds(AnswerAsLines(read.bytes), settings_.postSize);
  // Counted again although the size was limited: parts break at line ends and so may fall short of
  // POSTSIZE, and AnswerLimit leaves some room beyond the full parts.
  if (why.empty() && parts.size() > kMaxPostParts) {
    why = "quorin's answer needs " + std::to_string(parts.size()) + " parts, more than " +
          std::to_string(kMaxPostParts);
  }
  if (!why.empty()) {
    Log(key + " (control file line " + std::to_string(e.lineNumber) + ") is not posted: " + why);
    ++failures_;
    return false;
  }
  EchoFields fields{e.line.area, AddressText(settings_.address),
                    AddressText(settings_.address) +
                        (settings_.domain.empty() ? "" : "@" + settings_.domain),
                    kPostVersion, settings_.charset, settings_.origin};
  out->entry = &e;
  out->key = key;
  // Reached only by an answer that is good as a whole, so a failed one uses up no serials. Three
  // parts starting at serial 500 take 500, 501 and 502, and their subjects are numbered from 1.
  for (size_t i = 0; i < parts.size(); ++i) {
    out->messages.push_back({settings_.writer, "All",
                             PostSubject(e.line.what, read.bytes, i + 1, parts.size()),
                             EchoText(fields, parts[i], nextSerial_++)});
  }
  return true;
}

bool PostRun::WritePacket(const std::vector<PostingAnswer>& answers) {
  std::vector<PackedMessage> messages;
  for (const PostingAnswer& a : answers) {
    messages.insert(messages.end(), a.messages.begin(), a.messages.end());
  }
  // The clock gives the starting number; a second packet within the same second moves on to the
  // next free one.
  uint32_t number = FreePacketNumber(folder_, static_cast<uint32_t>(PostEpochSeconds()));
  std::string temporary = TemporaryName(number), packet = PacketName(number);
  if (int error = PostWriteNewFile(folder_ + temporary,
                                   PacketBytes(settings_.address, time_, messages));
      error != 0) {
    Log("cannot write the packet " + folder_ + temporary + ": " + ErrorText(error));
    ++failures_;
    return false;
  }
  for (const PostingAnswer& a : answers) {
    // The old posted date and packet are kept beside the pending ones and give way only in
    // FinishPending. Until then the record still tells of the last posting that was finished.
    PostRecord* r = FindRecord(state_, a.key);
    if (r == nullptr) {
      // Adding a record may move the whole vector, so r is taken from it afterwards.
      state_.records.push_back(PostRecord{});
      r = &state_.records.back();
      r->key = a.key;
    }
    *r = {r->key, r->posted, r->packet, true, today_, temporary, packet};
  }
  // nextSerial_ is the next one to give out, so the last one used is one less.
  state_.serial = nextSerial_ - 1;
  // Not recorded, the packet under its temporary name goes at the next run, which posts again.
  if (!WriteState("the packet written")) return false;
  if (!FinishPending(false)) return false;
  for (const PostingAnswer& a : answers) {
    // Looked up afresh, because WriteState may have moved the records and NamePacket may have
    // given the packet another name than the one planned above.
    const PostRecord* r = FindRecord(state_, a.key);
    Log(a.key + ": " + Plural(a.messages.size(), "message", "messages") + " in " +
        (r != nullptr ? r->packet : packet));
  }
  return true;
}

// The packet is empty when nothing was written, and the line then ends after the counts, as in "2
// POST lines, 0 postings written, 1 failure".
void PostRun::LogSummary(size_t postings, const std::string& packet) {
  std::string line = folder_ + ": " + Plural(settings_.posts.size(), "POST line", "POST lines") +
                     ", " + Plural(postings, "posting", "postings") + " written";
  if (!packet.empty()) line += " into " + packet;
  if (failures_ > 0) line += ", " + Plural(failures_, "failure", "failures");
  Log(line);
}

int PostRun::Post() {
  if (today_.none()) {
    Log("cannot read the local date");
    return 1;
  }
  // Before the lock, since the lock file is itself created in this folder.
  if (int error = PostCheckFolder(folder_); error != 0) {
    Log("cannot post into " + folder_ + ": " +
        (error == kPostNotOwner    ? std::string("the folder belongs to another user")
         : error == kPostOpenToAll ? std::string("every user may write the folder")
                                   : ErrorText(error)));
    return 1;
  }
  PostLock lock;
  auto waiting = [this] { Log("waiting for another quorin-post run to end"); };
  if (int error = PostTakeLock(folder_ + kLockFileName, kLockSeconds, waiting, &lock);
      error != 0) {
    Log("cannot lock " + folder_ + kLockFileName + ": " +
        (error == kPostLockHeld ? "another run held it for " + std::to_string(kLockSeconds) + " s"
                                : ErrorText(error)));
    return 1;
  }
  // All work on the state and the packets happens in this call, so the one release below covers
  // each of its early returns.
  int code = PostLocked();
  PostReleaseLock(lock);
  return code;
}

int PostRun::PostLocked() {
  // Pending packets have to be finished before the leftovers are removed: RemoveLeftovers deletes
  // by name alone and would take a recorded packet that still has its temporary name.
  if (!ReadState() || !FinishPending(true)) return 1;
  RemoveLeftovers();
  // Keeps serials rising when the clock is set back: with 1000 recorded, a clock at 900 gives 1001
  // and a clock at 5000 gives 5000.
  nextSerial_ = std::max(state_.serial + 1, static_cast<uint32_t>(PostEpochSeconds()));
  std::vector<const PostEntry*> due = Due();
  std::string folder;
  if (!due.empty()) {
    std::string why;
    if (int error = PostMakePrivateFolder(&folder, &why); error != 0) {
      Log("cannot make a temporary folder: " + (why.empty() ? ErrorText(error) : why));
      return 1;
    }
  }
  std::vector<PostingAnswer> answers;
  for (const PostEntry* e : due) {
    PostingAnswer answer;
    // A posting that failed is left out and the others still go. Its record is not touched, so it
    // stays due for the next run.
    if (Answer(*e, folder, &answer)) answers.push_back(answer);
  }
  // By now the answers are in memory, so the folder can go before the packet is written, whatever
  // comes of that.
  if (!folder.empty()) PostRemoveFolder(folder);
  std::string packet;
  // All answers went into one packet, so the record of the first one names it for all.
  if (!answers.empty() && WritePacket(answers)) packet = FindRecord(state_, answers[0].key)->packet;
  LogSummary(packet.empty() ? 0 : answers.size(), packet);
  return failures_ > 0 ? 1 : 0;
}

// Takes no lock and writes nothing to the folder. A run going on at the same time does no harm to
// the reading, as the state file is replaced by a rename.
int PostRun::Plan() {
  if (today_.none()) {
    Log("cannot read the local date");
    return 1;
  }
  if (!ReadState()) return 1;
  std::string text;
  for (const PostEntry& e : settings_.posts) {
    std::string key = PostLineKey(e.line);
    const PostRecord* r = FindRecord(state_, key);
    PostDate last = r != nullptr ? r->posted : PostDate{};
    PostDate next = NextDue(e.line.when, last, today_);
    // Relies on PostLineKey starting with the area and one separator, which are cut off here
    // because the schedule is printed between the area and the rest.
    std::string what = key.substr(e.line.area.size() + 1);
    text += e.line.area + " " + PostWhenText(e.line.when) + " " + what;
    // last is set only from a record, so r is not null where its packet is read.
    text += last.none() ? ": never posted" : ": last posted " + DateText(last) + " in " + r->packet;
    if (r != nullptr && r->pending) {
      text += ", written into " + r->pendingPacket + " (not named yet)";
    }
    bool today = DayNumber(next) == DayNumber(today_);
    text += ", due " + (today ? std::string("today") : DateText(next)) + "\n";
  }
  if (settings_.posts.empty()) text = "no POST lines\n";
  return WriteOutput(text) == 0 ? 0 : 1;
}
