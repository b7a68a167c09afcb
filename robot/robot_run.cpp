// RobotRun: the scan, message by message, as the manual page tells it.
#include "robot/robot_run.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "companion/child_run.h"
#include "companion/full_path.h"
#include "companion/log_line.h"
#include "robot/busy_leftovers.h"
#include "robot/command_line.h"
#include "robot/help_text.h"
#include "robot/reply_part.h"

namespace {

constexpr const char* kLockName = "quorin-robot.lock";
// The private folders are named <stem><process id>.XXXXXX.
constexpr const char* kPrivateStem = "quorin-robot.";

// Quorin's message without its line end, and nothing of a longer output but its first line.
std::string FirstLine(const std::string& output) {
  std::string line = output.substr(0, output.find_first_of("\r\n"));
  return CleanField(line, 200);
}

std::string Plural(size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// A file that cannot be read for want of permission or because it went is skipped; any other
// error is the disk's, and fails the run.
bool IsFailureOfTheDisk(int error) {
  return error != 0 && error != EACCES && error != EPERM && error != ENOENT && error != ELOOP;
}

// Why a run of quorin gave no answer; empty when it ended by itself with 0.
std::string QuorinFailure(const std::string& quorin, const std::string& command,
                          const ChildRun& run) {
  if (run.error != 0) {
    // The companions' host gives its own error of a child: the system's code, in its words.
    return (run.started ? "cannot wait for " : "cannot start ") + quorin + ": " +
           ErrorText(run.error);
  }
  if (run.timedOut) {
    return command + " did not end within " + Plural(kQuorinSeconds, "second", "seconds") +
           " and was stopped";
  }
  if (EndedWithZero(run)) return std::string();
  std::string why = command + " failed";
  if (run.signal != 0) why += ", killed by signal " + std::to_string(run.signal);
  if (run.exitCode > 0) why += " with exit code " + std::to_string(run.exitCode);
  if (!run.output.empty()) why += ": " + FirstLine(run.output);
  return why;
}

bool BeginsWithRe(std::string_view subject) {
  while (!subject.empty() && subject.front() == ' ') subject.remove_prefix(1);
  return subject.size() >= 3 && (subject[0] == 'R' || subject[0] == 'r') &&
         (subject[1] == 'E' || subject[1] == 'e') && subject[2] == ':';
}

}  // namespace

RobotRun::RobotRun(const RobotSettings& settings, const std::string& quorin, unsigned replyMode,
                   ControlFileWatch& control)
    : settings_(settings),
      quorin_(quorin),
      folder_(settings.mailPath.empty() || !RobotEndsFolder(settings.mailPath.back())
                  ? settings.mailPath + kFolderEnd
                  : settings.mailPath),
      control_(control),
      writer_(folder_, settings.tosserLock, replyMode, lock_, record_),
      bounds_(settings) {}

RobotRun::~RobotRun() {
  if (!private_.empty()) RobotRemoveFolder(private_);
  RobotReleaseLock(lock_);
}

void RobotRun::Log(const std::string& line) const { WriteLogLine(kRobotProgram, line); }

// Behind replies that wait for their group, so that the log keeps the messages' order.
void RobotRun::Note(const std::string& line) { writer_.Note(line); }

bool RobotRun::Open() {
  std::string lockFile = folder_ + kLockName;
  if (int error = RobotTakeLock(lockFile, settings_.lockWaitSeconds, &lock_); error != 0) {
    // The wait has told how it ended; a stop ends the run with its summary.
    if (error == EINTR) stoppedWaiting_ = true;
    std::string why = error == ETIMEDOUT ? "another process held it too long"
                      : error == EINTR   ? "the run was stopped while it waited"
                      : error == EPERM   ? "it belongs to another user; remove it (the next run "
                                           "makes a new one, readable by its owner only)"
                                         : RobotErrorText(error);
    Log("cannot lock the netmail folder " + folder_ + " by its lock file " + lockFile + ": " + why);
    failed_ = true;
    return false;
  }
  RemoveLeftovers();
  if (int error = RobotMakePrivateFolder(kPrivateStem, &private_); error != 0) {
    Log("cannot make a temporary folder: " + RobotErrorText(error));
    failed_ = true;
    return false;
  }
  record_ = ReadRobotRecord(RobotReadLockRecord(lock_));
  bounds_.Start(record_, RobotNow().seconds);
  opened_ = true;
  RecheckWatchedReplies();
  return true;
}

void RobotRun::RecheckWatchedReplies() {
  // A tosser that picked a reply's number before it was named may open that number and write
  // its mail over the reply long after the check that followed the naming. Its request, marked
  // Received, is then a lost answer: the mark is taken back, so that this run answers it again.
  int64_t now = RobotNow().seconds;
  std::deque<WatchedReply> kept, lost;
  for (const WatchedReply& r : record_.watched) {
    std::string name = std::to_string(r.number) + ".msg";
    FileRead found = RobotReadFile(folder_ + name, r.size + 1);
    if (found.error == ENOENT) continue;  // exported and killed
    if (found.error != 0) {
      Log("cannot check the reply " + name + " again: " + RobotErrorText(found.error));
      failed_ = true;
      kept.push_back(r);
    } else if (!found.notAFile && found.complete &&
               IsTheWatchedReply(r, found.identity.device, found.identity.inode, found.bytes)) {
      if (KeepWatching(r, now)) kept.push_back(r);
    } else if (int64_t modified = RobotModifiedAt(folder_ + name);
               modified >= 0 && !WrittenOverInTheRace(r, modified)) {
      continue;  // exported, killed, and its number taken by new mail since
    } else if (TakeBack what = TakeBackMark(r); what == TakeBack::kFailed) {
      kept.push_back(r);
    } else if (what == TakeBack::kTakenBack) {
      lost.push_back(r);
    }
  }
  if (lost.empty() && kept.size() == record_.watched.size()) return;
  // The marks taken back go to disk before their requests are answered again.
  if (!lost.empty() && RobotFlushFolder(folder_) != 0) {
    // Answered now, they could be answered once more after a crash: the next run does it.
    Log("cannot flush to disk the Received marks taken back");
    failed_ = true;
    for (const WatchedReply& r : lost) {
      FileIdentity identity{r.requestDevice, r.requestInode};
      lostReplies_.erase(identity);
      heldBack_.insert(identity);
    }
  }
  // Watched until the answer again is: a run that cannot give it leaves the next one to know
  // the request for a lost answer (which the loop guard must not hold back).
  kept.insert(kept.end(), lost.begin(), lost.end());
  record_.watched = std::move(kept);
  writer_.RecordChanged();
}

RobotRun::TakeBack RobotRun::TakeBackMark(const WatchedReply& r) {
  std::string lostOne = "reply " + std::to_string(r.number) + ".msg was written over by another program";
  FileRead head = RobotReadFile(folder_ + r.request, kHeaderSize);
  HeaderResult h = ParseHeader(head.bytes);
  FileIdentity identity{r.requestDevice, r.requestInode};
  if (head.error != 0 && head.error != ENOENT) {
    Log(r.request + ": its " + lostOne + ", and it cannot be read: " + RobotErrorText(head.error));
    failed_ = true;
    return TakeBack::kFailed;
  }
  if (head.error == ENOENT || head.notAFile || !(head.identity == identity) || h.flaw != nullptr) {
    Log(r.request + ": its " + lostOne + ", and it is no longer the request that was answered: "
        "not answered again");
    return TakeBack::kGone;
  }
  uint16_t attribute = h.header.attribute;
  // The scan answers it as a lost answer, which the loop guard does not hold back.
  std::string& said = lostReplies_[identity];
  said += (said.empty() ? "" : "; ") + lostOne;
  // Taken back already (by a run that could not flush that, or that ended before it saved the
  // record).
  if ((attribute & kReceived) == 0) return TakeBack::kTakenBack;
  int error = RobotMarkMessage(folder_ + r.request, identity, kAttributeOffset, attribute,
                               attribute & ~kReceived);
  if (error != 0) {
    Log(r.request + ": its " + lostOne + ", and its Received mark cannot be taken back, so it "
        "is not answered again: " + RobotErrorText(error));
    failed_ = true;
    lostReplies_.erase(identity);
    return TakeBack::kFailed;
  }
  return TakeBack::kTakenBack;
}

void RobotRun::RemoveLeftovers() {
  // What an earlier run left when it ended between writing and naming a reply: under the lock,
  // every temporary name is a dead run's.
  std::vector<std::string> temps;
  RobotListFolder(folder_, [&](const char* name, bool) {
    if (IsRobotTempName(name)) temps.emplace_back(name);
  });
  for (const std::string& name : temps) RobotRemoveFile(folder_ + name);
  RobotRemoveStalePrivateFolders(kPrivateStem);
  if (!settings_.tosserLock.empty()) {
    auto log = [&](const std::string& line) { Log(line); };
    RemoveDeadBusyStamps(settings_.tosserLock, log);
    RemoveDeadBusyFile(settings_.tosserLock, log);
  }
}

void RobotRun::ReadHighWaterMark(const std::string& name) {
  if (name.empty()) return;
  FileRead head = RobotReadFile(folder_ + name, kHeaderSize);
  if (head.error != 0 || head.notAFile) return;
  HeaderResult h = ParseHeader(head.bytes);
  if (h.flaw == nullptr) highWater_ = h.header.replyTo;
}

bool RobotRun::NextBatch(std::vector<MessageEntry>* batch) {
  if (!more_ || stopSignal_ != 0) return false;
  FolderLister list = [&](const std::function<void(const char*, bool)>& each) {
    return RobotListFolder(folder_, each);
  };
  BatchResult result = ::NextBatch(list, after_, ceiling_, kBatchSize,
                                   [&](const MessageEntry& e) { return Examine(e); });
  if (result.error != 0) {
    Log("cannot list the netmail folder " + folder_ + ": " + RobotErrorText(result.error));
    failed_ = true;
    return false;
  }
  if (firstPass_) {
    // Replies get numbers above everything there now, so this run never reads its own.
    firstPass_ = false;
    scanned_ = static_cast<long>(result.messages);
    ceiling_ = result.highest;
    ReadHighWaterMark(result.firstName);
    writer_.SetNumbers(FirstFreeNumber(result.highest, highWater_), std::max(highWater_, 1u));
  }
  *batch = std::move(result.entries);
  more_ = result.more;
  if (batch->empty()) return false;
  after_ = batch->back();
  return true;
}

uint32_t RobotRun::NextSerial() {
  uint32_t now = static_cast<uint32_t>(RobotNow().seconds);
  record_.serial = std::max(record_.serial + 1, now);
  return record_.serial;
}

bool RobotRun::RepliesToRobot(const std::string& reply) const {
  std::string_view first(reply);
  first = first.substr(0, first.find_first_of(" \t"));
  std::optional<FtnAddress> address = ParseFtnAddress(first);
  return address && *address == settings_.address;
}

void RobotRun::Fail(const std::string& who, const std::string& why) {
  Note(who + ": " + why);
  failed_ = true;
  ++failures_;
}

void RobotRun::MarkOnly(const Message& m, const std::string& why) {
  int error = RobotMarkMessage(m.path, m.file.identity, kAttributeOffset, m.header.attribute,
                               m.header.attribute | kReceived);
  if (error != 0) {
    return Fail(m.who, "not answered (" + why + "), and cannot be marked Received: " +
                           RobotErrorText(error));
  }
  Note(m.who + ": not answered, marked Received: " + why);
  marked_ = true;
  ++skipped_;
}

bool RobotRun::RunQuorin(const RequestLine& request, size_t room, std::string* answer,
                         std::string* why) {
  // A new file for every run: the last one was removed once read (a process that still held it
  // would write into that one), and every process of its run was ended. The name stays short:
  // the dos build of quorin opens no path over 79 characters.
  std::string dest = private_ + "/answer";
  RobotRemoveFile(dest);
  if (int error = RobotMakeEmptyFile(dest); error != 0) {
    *why = "cannot make quorin's answer file: " + RobotErrorText(error);
    return false;
  }
  std::vector<std::string> args = QuorinArguments(request, dest);
  control_.BeforeQuorin();
  ChildRun run = RunChild(quorin_, args, kQuorinSeconds);
  std::string unsure = control_.AfterQuorin();
  std::string command = "quorin " + args[0];
  std::string failure;
  // A Ctrl-C reaches quorin too, which may end with 0 all the same (under Wine): what it wrote by
  // then is no whole answer, whatever its exit code.
  if (int stop = RobotStopAsked(); stop != 0 && RobotStopReachesQuorin(stop)) {
    failure = "the run was stopped by " + RobotSignalName(stop) + " while " + command + " answered";
  } else {
    failure = QuorinFailure(quorin_, command, run);
  }
  if (failure.empty() && !unsure.empty()) {
    controlUnsure_ = true;
    failure = unsure;
  }
  FileRead read;
  if (failure.empty()) read = RobotReadFile(dest, room);
  if (read.error != 0) failure = "cannot read quorin's answer: " + RobotErrorText(read.error);
  RobotRemoveFile(dest);
  if (!failure.empty()) {
    *why = failure;
    return false;
  }
  *answer = std::move(read.bytes);
  return true;
}

bool RobotRun::Compose(const Message& m, std::string* text, std::string* why) {
  // More than this is cut by the split anyway: reading further only costs memory.
  size_t cap = settings_.replySize * settings_.replyParts + 1;
  std::string address = FormatFtnAddress(settings_.address);
  std::string help = HelpText(m.robotName, address, settings_.requestLimit);
  if (m.requests.requests.empty()) {
    std::string answer;
    if (!RunQuorin(RequestLine{}, 2 * cap, &answer, why)) return false;
    AppendAnswer(*text, "", help + answer);
  }
  for (const RequestLine& request : m.requests.requests) {
    if (text->size() >= cap) break;
    std::string more;
    // Twice the room: CR LF becomes CR, so the answer shrinks by up to half.
    size_t room = 2 * (cap - text->size());
    if (!RunQuorin(request, room, &more, why)) return false;
    AppendAnswer(*text, AnsweredLine(request), (request.kind == RequestKind::kHelp ? help : "") + more);
  }
  if (m.requests.notAnswered > 0) {
    AppendLine(*text, "* " +
                          Plural(m.requests.notAnswered, "more request line was",
                                 "more request lines were") +
                          " not answered: at most " + std::to_string(settings_.requestLimit) +
                          " are answered per message.");
  }
  return true;
}

bool RobotRun::IsForTheRobot(const MessageHeader& h) const {
  return !MatchingRobotName(settings_, h.toUserName).empty() && (h.attribute & kReceived) == 0;
}

void RobotRun::Skip(const std::string& name, const std::string& why, int error) {
  // A later pass over a large folder may come across the same file again.
  if (!skippedNames_.insert(name).second) return;
  Note(name + ": skipped: " + why);
  if (IsFailureOfTheDisk(error)) {
    failed_ = true;  // perhaps a request, which the disk does not give
    ++failures_;
  } else {
    ++skipped_;
  }
}

bool RobotRun::Examine(const MessageEntry& entry) {
  // A wrong file stays in the batch, so that its log line comes in its number's turn.
  std::string name(entry.Name());
  if (skippedNames_.count(name) != 0) return false;
  std::string flaw;
  FileRead head;
  if (entry.maybeFile) head = RobotReadHead(folder_ + name, kHeaderSize);
  if (!entry.maybeFile || head.notAFile) {
    flaw = "not a plain file (a folder, a link or a device)";
  } else if (head.error != 0) {
    flaw = "cannot be read: " + RobotErrorText(head.error);
    flawError_[name] = head.error;
  } else {
    HeaderResult h = ParseHeader(head.bytes);
    if (h.flaw == nullptr) return IsForTheRobot(h.header);
    flaw = h.flaw;
  }
  flawOf_[name] = flaw;
  return true;
}

bool RobotRun::Read(const MessageEntry& entry, Message& m) {
  m.label = std::string(entry.Name());
  m.number = entry.number;
  if (auto found = flawOf_.find(m.label); found != flawOf_.end()) {
    if (ShortAndLogged(m.label, found->second)) {
      ++skipped_;
    } else {
      Skip(m.label, found->second, flawError_[m.label]);
    }
    flawOf_.erase(found);
    return false;
  }
  m.path = folder_ + m.label;
  m.file = RobotReadFile(m.path, kHeaderSize + kMaxTextSize + 1);
  if (m.file.error != 0 || m.file.notAFile) {
    Skip(m.label,
         "cannot be read: " +
             (m.file.notAFile ? std::string("no longer a plain file") : RobotErrorText(m.file.error)),
         m.file.error);
    return false;
  }
  HeaderResult parsed = ParseHeader(m.file.bytes);
  TextResult text = MessageText(m.file.bytes, m.file.complete);
  if (const char* flaw = parsed.flaw != nullptr ? parsed.flaw : text.flaw) {
    Skip(m.label, flaw);
    return false;
  }
  m.header = parsed.header;
  m.text = text.text;
  if (!IsForTheRobot(m.header)) return false;
  m.kludges = ReadKludges(m.text);
  if (DestinationOf(m.header, m.kludges, settings_.address.zone) != settings_.address) return false;
  if (auto [first, isNew] = names_.emplace(m.file.identity, m.label); !isNew) {
    Skip(m.label, "the same file as " + first->second + ", under a second name");
    return false;
  }
  m.origin = OriginOf(m.header, m.kludges, settings_.address.zone);
  // A sender's name in the log is shown in printable ASCII, whatever character set it came in.
  m.who = m.label + ": " + Printable(CleanField(m.header.fromUserName, kNameField), kNameField) +
          " at " + FormatFtnAddress(m.origin);
  m.robotName = MatchingRobotName(settings_, m.header.toUserName);
  CompareIntl(m);
  return true;
}

bool RobotRun::IsLoop(const Message& m) {
  if (!MatchingRobotName(settings_, m.header.fromUserName).empty()) {
    MarkOnly(m, "it comes from one of the robot's names");
  } else if (!m.kludges.reply.empty() && RepliesToRobot(m.kludges.reply)) {
    MarkOnly(m, "it replies to a message of this robot");
  } else if (m.requests.requests.empty() && BeginsWithRe(m.header.subject)) {
    MarkOnly(m, "it is a reply (its subject begins with Re:) and holds no request line");
  } else if (m.requests.requests.empty() && lostReplies_.count(m.file.identity) == 0 &&
             (helpGiven_.count(m.origin) != 0 ||
              HelpSentRecently(record_, m.origin, RobotNow().seconds))) {
    MarkOnly(m, "it holds no request line, and this address was sent the help text less than "
                "a day ago");
  } else {
    return false;
  }
  return true;
}

bool RobotRun::Decide(Message& m) {
  if (m.header.attribute & kLocal) {
    Note(m.who + ": not answered: written on this system; send it from another node");
    ++skipped_;
    return false;
  }
  if (heldBack_.count(m.file.identity) != 0) {
    Note(m.who + ": waits for the next run: its reply was written over by another program, and "
                 "the Received mark taken back could not be flushed to disk");
    ++waiting_;
    return false;
  }
  m.requests = ReadRequestLines(m.header.subject, m.text, settings_.requestLimit);
  m.asked = EchoDigest(m.requests);
  if (IsLoop(m) || HeldBack(m)) return false;
  // A lost answer is sent again whatever this address got in this run: it was answered once.
  auto from = answeredFrom_.find(m.origin);
  if (from != answeredFrom_.end() && from->second >= kMaxPerOrigin &&
      lostReplies_.count(m.file.identity) == 0) {
    Note(m.who + ": waits for the next run: " + std::to_string(kMaxPerOrigin) +
         " messages from this address were answered in this run");
    ++waiting_;
    return false;
  }
  // One it cannot mark would be answered again on every run.
  if (int error = RobotCanWrite(m.path); error != 0) {
    Fail(m.who, "not answered: the robot cannot write it, so it could never mark it Received: " +
                    RobotErrorText(error));
    return false;
  }
  return true;
}

ReplyFields RobotRun::Fields(const Message& m) {
  ReplyFields fields;
  fields.robotName = m.robotName;
  fields.robotAddress = settings_.address;
  fields.robotDomain = settings_.domain;
  fields.requesterName = m.header.fromUserName;
  fields.requesterAddress = m.origin;
  fields.subject = m.header.subject;
  LocalTime now = RobotNow();
  fields.dateTime = FormatDateTime(now.year, now.month, now.day, now.hour, now.minute, now.second);
  fields.requestNumber = m.number;
  fields.requestMsgid = m.kludges.msgid;
  fields.pid = kRobotVersion;
  // The request's own charset describes the subject and lines the reply quotes.
  fields.charset = settings_.charset.empty() ? m.kludges.chrs : settings_.charset;
  return fields;
}

std::vector<std::string> RobotRun::ReplyFiles(const Message& m, const std::string& body,
                                              size_t most) {
  ReplyFields fields = Fields(m);
  std::vector<std::string> parts =
      SplitIntoParts(body, PartTextRoom(fields, settings_.replySize), most);
  std::vector<std::string> files;
  for (size_t i = 0; i < parts.size(); ++i) {
    files.push_back(FormatReplyMessage(fields, parts[i], i + 1, parts.size(), NextSerial()));
  }
  return files;
}

bool RobotRun::ComposeOrLeave(const Message& m, const std::string& prefix, std::string* body) {
  std::string why;
  controlUnsure_ = false;
  if (control_.changed()) why = control_.ChangedReason();
  if (why.empty() && !Compose(m, body, &why) && !controlUnsure_) {
    // A stop that cut quorin short is no failure of the request's own.
    if (RobotStopAsked() == 0) failedNow_.emplace_back(m.file.identity, RequestDigest(why));
    Fail(m.who, prefix + "not answered, tried again next run: " + why);
    return false;
  }
  if (!why.empty()) {
    // Not sent, not marked and no failure of the request's: the next run answers it from the
    // file as it is then.
    Note(m.who + ": " + prefix + "waits for the next run: " + why);
    ++waiting_;
    return false;
  }
  return true;
}

void RobotRun::Answer(const Message& m) {
  auto lost = lostReplies_.find(m.file.identity);
  std::string prefix = lost == lostReplies_.end() ? std::string() : lost->second + "; ";
  std::string body;
  if (!ComposeOrLeave(m, prefix, &body)) return;
  size_t most = PartsFor(m, body);
  if (most == 0) return;
  PendingReply reply;
  reply.path = m.path;
  reply.name = m.label;
  reply.who = m.who;
  reply.identity = m.file.identity;
  reply.attribute = m.header.attribute;
  reply.parts = ReplyFiles(m, body, most);
  // What an echo of this answer would ask, for the loop guard of the runs that follow.
  uint64_t echo = EchoDigest(ReadRequestLines("", body, settings_.requestLimit));
  bounds_.Added(m.origin, echo, m.file.identity.device, m.file.identity.inode, reply.parts.size());
  reply.answer = AnsweredRequest{m.origin, 0, 0, echo, m.file.identity.device,
                                 m.file.identity.inode};
  const RequestList& r = m.requests;
  reply.lost = prefix;
  reply.summary = prefix + (lost == lostReplies_.end() ? "" : "answered again: ");
  reply.summary += r.requests.empty() ? std::string("no request, sent the help")
                                     : Plural(r.requests.size(), "request", "requests");
  if (r.notAnswered > 0) reply.summary += " (" + std::to_string(r.notAnswered) + " over the limit)";
  reply.summary += reply.parts.size() == 1 ? ", reply" : ", replies";
  if (r.requests.empty()) {
    reply.helpTo = m.origin;
    helpGiven_.insert(m.origin);
  }
  writer_.Add(std::move(reply));
  ++answeredFrom_[m.origin];
}

void RobotRun::Handle(const MessageEntry& entry) {
  Message m;
  if (!Read(entry, m) || !Decide(m)) return;
  if (writer_.GaveUpOnTheBusyFile()) {
    ++waiting_;  // told once, at the end
    ++waitingForTheTosser_;
    return;
  }
  Answer(m);
  if (writer_.Due()) CloseGroup();
}

void RobotRun::CloseGroup() {
  writer_.Close();
  // The group's requests are marked now: a second name of one is passed over as answered, so
  // the names need keeping only until the next group is written.
  names_.clear();
}

void RobotRun::Stop(int signal) { stopSignal_ = signal; }

void RobotRun::Close() {
  writer_.Close();
  if (opened_) RecordFailures();
  if (stopSignal_ == 0) stopSignal_ = RobotStopAsked();  // also one that came while it wrote
  if (int error = marked_ ? RobotFlushFolder(folder_) : 0; error != 0) {
    // After a crash they may be looked at again, and marked again: nothing is sent twice.
    Log("cannot flush to disk the Received marks of the messages not answered: " +
        RobotErrorText(error));
    failed_ = true;
  }
  if (opened_ && writer_.SaveRecord() != 0) failed_ = true;
  const WriterCounts& c = writer_.counts();
  if (c.failures > 0) failed_ = true;
  if (waitingForTheTosser_ > 0) {
    Log(Plural(waitingForTheTosser_, "more request waits", "more requests wait") +
        " for the next run: this run's wait for the tosser's busy file " + settings_.tosserLock +
        " ran out");
  }
  if (opened_ || stoppedWaiting_) {
    Log(folder_ + ": " + Plural(scanned_, "message", "messages") + " scanned, " +
        std::to_string(c.answered) + " answered with " + Plural(c.replies, "reply", "replies") +
        ", " + std::to_string(skipped_) + " skipped, " + std::to_string(waiting_) +
        " waiting, " + std::to_string(failures_ + c.failures) + " failed");
  }
  if (stopSignal_ != 0) {
    Log("stopped by " + RobotSignalName(stopSignal_) +
        " before the scan was complete; the rest waits for the next run");
    failed_ = true;
  }
  if (!private_.empty()) RobotRemoveFolder(private_);
  private_.clear();
  RobotReleaseLock(lock_);
}
