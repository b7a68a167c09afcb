// RobotRun: the scan, message by message, as the manual page tells it.
#include "robot/robot_run.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "companion/child_run.h"
#include "companion/log_line.h"
#include "robot/command_line.h"
#include "robot/help_text.h"
#include "robot/reply_part.h"

namespace {

constexpr const char* kLockName = "quorin-robot.lock";
constexpr const char* kTempPrefix = ".quorin-robot.";
constexpr const char* kTempSuffix = ".tmp";

bool EndsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// Quorin's message without its line end, and nothing of a longer output but its first line.
std::string FirstLine(const std::string& output) {
  std::string line = output.substr(0, output.find_first_of("\r\n"));
  return CleanField(line, 200);
}

std::string Plural(size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

RobotRun::RobotRun(const RobotSettings& settings, const std::string& quorin)
    : settings_(settings), quorin_(quorin), folder_(settings.mailPath) {
  if (folder_.empty() || folder_.back() != '/') folder_ += '/';
  tempBase_ = std::string(kTempPrefix) + std::to_string(RobotProcessId()) + ".";
}

RobotRun::~RobotRun() {
  if (!private_.empty()) RobotRemoveFolder(private_);
  RobotReleaseLock(lock_);
}

void RobotRun::Log(const std::string& line) const { WriteLogLine(kRobotProgram, line); }

void RobotRun::Note(const std::string& line) {
  // Behind replies that wait for their group, so that the log keeps the messages' order.
  if (pending_.empty()) {
    Log(line);
    return;
  }
  PendingReply note;
  note.logOnly = line;
  pending_.push_back(std::move(note));
}

bool RobotRun::Open() {
  if (int error = RobotTakeLock(folder_ + kLockName, &lock_); error != 0) {
    Log("cannot lock the netmail folder " + folder_ + ": " + ErrorText(error));
    failed_ = true;
    return false;
  }
  // What an earlier run left when it ended between writing and naming a reply.
  RobotListFolder(folder_, [&](const char* name, bool) {
    if (std::string_view(name).rfind(kTempPrefix, 0) == 0 && EndsWith(name, kTempSuffix)) {
      RobotRemoveFile(folder_ + name);
    }
  });
  if (int error = RobotMakePrivateFolder(&private_); error != 0) {
    Log("cannot make a temporary folder: " + ErrorText(error));
    failed_ = true;
    return false;
  }
  dest_ = private_ + "/answer";
  std::string note = RobotReadLockNote(lock_);
  serial_ = static_cast<uint32_t>(strtoul(note.c_str(), nullptr, 16));
  opened_ = true;
  return true;
}

void RobotRun::ReadHighWaterMark(const std::string& name) {
  if (name.empty()) return;
  FileRead head = RobotReadFile(folder_ + name, kHeaderSize);
  if (head.error != 0 || head.notAFile) return;
  HeaderResult h = ParseHeader(head.bytes);
  if (h.flaw == nullptr) highWater_ = h.header.replyTo;
}

bool RobotRun::NextBatch(std::vector<MessageEntry>* batch) {
  if (!more_) return false;
  FolderLister list = [&](const std::function<void(const char*, bool)>& each) {
    return RobotListFolder(folder_, each);
  };
  BatchResult result = ::NextBatch(list, after_, ceiling_, kBatchSize,
                                   [&](const MessageEntry& e) { return Examine(e); });
  if (result.error != 0) {
    Log("cannot list the netmail folder " + folder_ + ": " + ErrorText(result.error));
    failed_ = true;
    return false;
  }
  if (firstPass_) {
    // Replies get numbers above everything there now, so this run never reads its own.
    firstPass_ = false;
    scanned_ = static_cast<long>(result.messages);
    ceiling_ = result.highest;
    ReadHighWaterMark(result.firstName);
    nextNumber_ = FirstFreeNumber(result.highest, highWater_);
  }
  *batch = std::move(result.entries);
  more_ = result.more;
  if (batch->empty()) return false;
  after_ = batch->back();
  return true;
}

uint32_t RobotRun::NextSerial() {
  uint32_t now = static_cast<uint32_t>(RobotNow().seconds);
  serial_ = std::max(serial_ + 1, now);
  return serial_;
}

bool RobotRun::RepliesToRobot(const std::string& reply) const {
  std::string_view first(reply);
  first = first.substr(0, first.find_first_of(" \t"));
  std::optional<FtnAddress> address = ParseFtnAddress(first);
  return address && *address == settings_.address;
}

void RobotRun::MarkOnly(const std::string& path, const std::string& label,
                        const FileIdentity& identity, uint16_t attribute, const std::string& why) {
  int error = RobotMarkMessage(path, identity, attribute, attribute | kReceived);
  if (error != 0) {
    Note(label + ": not answered (" + why + "), and cannot be marked Received: " +
         ErrorText(error));
    failed_ = true;
    ++failures_;
    return;
  }
  Note(label + ": not answered, marked Received: " + why);
  marked_ = true;
  ++skipped_;
}

bool RobotRun::RunQuorin(const std::vector<std::string>& args, size_t room, std::string* answer,
                         std::string* why) {
  if (int error = RobotMakeEmptyFile(dest_); error != 0) {
    *why = "cannot make quorin's answer file: " + ErrorText(error);
    return false;
  }
  ChildRun run = RunChild(quorin_, args, kQuorinSeconds);
  std::string command = "quorin " + args[0];
  if (run.error != 0) {
    *why = "cannot start " + quorin_ + ": " + ErrorText(run.error);
    return false;
  }
  if (run.timedOut) {
    *why = command + " did not end within " + Plural(kQuorinSeconds, "second", "seconds") +
           " and was stopped";
    return false;
  }
  if (!EndedWithZero(run)) {
    *why = command + " failed";
    if (run.signal != 0) *why += ", killed by signal " + std::to_string(run.signal);
    if (run.exitCode > 0) *why += " with exit code " + std::to_string(run.exitCode);
    if (!run.output.empty()) *why += ": " + FirstLine(run.output);
    return false;
  }
  FileRead read = RobotReadFile(dest_, room);
  if (read.error != 0) {
    *why = "cannot read quorin's answer: " + ErrorText(read.error);
    return false;
  }
  *answer = std::move(read.bytes);
  return true;
}

bool RobotRun::Compose(const RequestList& requests, const std::string& name, std::string* text,
                       std::string* why) {
  // More than this is cut by the split anyway: reading further only costs memory.
  size_t cap = settings_.replySize * kMaxParts + 1;
  std::string address = FormatFtnAddress(settings_.address);
  if (requests.requests.empty()) {
    std::string answer;
    if (!RunQuorin(QuorinArguments(RequestLine{}, dest_), 2 * cap, &answer, why)) return false;
    AppendAnswer(*text, "", HelpText(name, address, settings_.requestLimit) + answer);
  }
  for (const RequestLine& request : requests.requests) {
    if (text->size() >= cap) break;
    std::string answer;
    if (request.kind == RequestKind::kHelp) answer = HelpText(name, address, settings_.requestLimit);
    std::string more;
    // Twice the room: CR LF becomes CR, so the answer shrinks by up to half.
    size_t room = 2 * (cap - text->size());
    if (!RunQuorin(QuorinArguments(request, dest_), room, &more, why)) return false;
    AppendAnswer(*text, request.line, answer + more);
  }
  if (requests.notAnswered > 0) {
    AppendLine(*text, "* " + Plural(requests.notAnswered, "more request line was", "more request lines were") +
                          " not answered: at most " + std::to_string(settings_.requestLimit) +
                          " are answered per message.");
  }
  return true;
}

bool RobotRun::IsNewRequest(const MessageHeader& h) const {
  return !MatchingRobotName(settings_, h.toUserName).empty() &&
         (h.attribute & (kReceived | kLocal)) == 0;
}

void RobotRun::Skip(const std::string& name, const std::string& why) {
  // A later pass over a large folder may come across the same file again.
  if (!skippedNames_.insert(name).second) return;
  Note(name + ": skipped: " + why);
  ++skipped_;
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
    flaw = "cannot be read: " + ErrorText(head.error);
  } else {
    HeaderResult h = ParseHeader(head.bytes);
    if (h.flaw == nullptr) return IsNewRequest(h.header);
    flaw = h.flaw;
  }
  flawOf_[name] = flaw;
  return true;
}

void RobotRun::Handle(const MessageEntry& entry) {
  const std::string label(entry.Name());
  if (auto found = flawOf_.find(label); found != flawOf_.end()) {
    Skip(label, found->second);
    flawOf_.erase(found);
    return;
  }
  std::string path = folder_ + label;
  FileRead whole = RobotReadFile(path, kHeaderSize + kMaxTextSize + 1);
  if (whole.error != 0 || whole.notAFile) {
    Skip(label, "cannot be read: " + (whole.notAFile ? std::string("no longer a plain file")
                                                      : ErrorText(whole.error)));
    return;
  }
  HeaderResult parsed = ParseHeader(whole.bytes);
  TextResult text = MessageText(whole.bytes, whole.complete);
  const char* flaw = parsed.flaw != nullptr ? parsed.flaw : text.flaw;
  if (flaw != nullptr) {
    Skip(label, flaw);
    return;
  }
  const MessageHeader& h = parsed.header;
  if (!IsNewRequest(h)) return;
  Kludges kludges = ReadKludges(text.text);
  if (DestinationOf(h, kludges, settings_.address.zone) != settings_.address) return;

  FtnAddress origin = OriginOf(h, kludges, settings_.address.zone);
  std::string who = label + ": " + CleanField(h.fromUserName, kNameField) + " at " +
                    FormatFtnAddress(origin);
  if (!MatchingRobotName(settings_, h.fromUserName).empty()) {
    MarkOnly(path, who, whole.identity, h.attribute, "it comes from one of the robot's names");
    return;
  }
  if (!kludges.reply.empty() && RepliesToRobot(kludges.reply)) {
    MarkOnly(path, who, whole.identity, h.attribute, "it replies to a message of this robot");
    return;
  }
  if (answeredFrom_[origin] >= kMaxPerOrigin) {
    Note(who + ": waits for the next run: " + std::to_string(kMaxPerOrigin) +
         " messages from this address were answered in this run");
    ++waiting_;
    return;
  }

  RequestList requests = ReadRequestLines(h.subject, text.text, settings_.requestLimit);
  std::string body;
  std::string why;
  std::string robotName = MatchingRobotName(settings_, h.toUserName);
  if (!Compose(requests, robotName, &body, &why)) {
    Note(who + ": not answered, tried again next run: " + why);
    failed_ = true;
    ++failures_;
    return;
  }

  ReplyFields fields;
  fields.robotName = robotName;
  fields.robotAddress = settings_.address;
  fields.robotDomain = settings_.domain;
  fields.requesterName = h.fromUserName;
  fields.requesterAddress = origin;
  fields.subject = h.subject;
  LocalTime now = RobotNow();
  fields.dateTime = FormatDateTime(now.year, now.month, now.day, now.hour, now.minute, now.second);
  fields.requestNumber = entry.number;
  fields.requestMsgid = kludges.msgid;
  fields.pid = kRobotVersion;
  fields.charset = settings_.charset;

  std::vector<std::string> parts = SplitIntoParts(body, settings_.replySize, kMaxParts);
  PendingReply reply;
  reply.path = path;
  reply.who = who;
  reply.identity = whole.identity;
  reply.attribute = h.attribute;
  for (size_t i = 0; i < parts.size(); ++i) {
    reply.parts.push_back(FormatReplyMessage(fields, parts[i], i + 1, parts.size(), NextSerial()));
    pendingBytes_ += reply.parts.back().size();
  }
  reply.summary = requests.requests.empty()
                      ? std::string("no request, sent the help")
                      : Plural(requests.requests.size(), "request", "requests");
  if (requests.notAnswered > 0) {
    reply.summary += " (" + std::to_string(requests.notAnswered) + " over the limit)";
  }
  reply.summary += parts.size() == 1 ? ", reply" : ", replies";
  pending_.push_back(std::move(reply));
  ++answeredFrom_[origin];
  if (pending_.size() >= kGroupSize || pendingBytes_ >= kGroupBytes) Flush();
}

void RobotRun::FailPending(PendingReply& reply, const std::string& why) {
  if (reply.failure.empty()) reply.failure = why;
  for (const std::string& temp : reply.temps) RobotRemoveFile(folder_ + temp);
  reply.temps.clear();
}

void RobotRun::Flush() {
  if (pending_.empty()) return;
  // 1. Every part in full under a temporary name, 2. on disk before any of them is named.
  for (PendingReply& reply : pending_) {
    if (!reply.logOnly.empty()) continue;
    for (const std::string& bytes : reply.parts) {
      std::string temp = tempBase_ + std::to_string(++tempCount_) + kTempSuffix;
      if (int error = RobotWriteNewFile(folder_, temp, bytes); error != 0) {
        FailPending(reply, "cannot write the reply: " + ErrorText(error));
        break;
      }
      reply.temps.push_back(temp);
    }
  }
  int flushed = RobotFlushFolder(folder_);
  // 3. Each its number, never replacing a file, 4. the names on disk before any mark.
  for (PendingReply& reply : pending_) {
    if (!reply.logOnly.empty()) continue;
    if (flushed != 0) FailPending(reply, "cannot flush the reply to disk: " + ErrorText(flushed));
    if (!reply.failure.empty()) continue;
    for (size_t i = 0; i < reply.temps.size(); ++i) {
      uint32_t number = 0;
      if (int error = RobotNameMessage(folder_, reply.temps[i], nextNumber_, &number); error != 0) {
        reply.temps.erase(reply.temps.begin(), reply.temps.begin() + static_cast<long>(i) + 1);
        FailPending(reply, "cannot name the reply: " + ErrorText(error));
        break;
      }
      nextNumber_ = number + 1;
      reply.written += ' ';
      reply.written += std::to_string(number);
      reply.written += ".msg";
      ++replies_;
    }
    if (reply.failure.empty()) reply.temps.clear();
  }
  char note[16];
  snprintf(note, sizeof note, "%08x\n", serial_);
  RobotWriteLockNote(lock_, note);
  flushed = RobotFlushFolder(folder_);
  // 5. Only now the requests are marked, 6. and the marks flushed.
  for (PendingReply& reply : pending_) {
    if (!reply.logOnly.empty() || !reply.failure.empty()) continue;
    if (flushed != 0) {
      reply.failure = "cannot flush the reply to disk: " + ErrorText(flushed);
      continue;
    }
    int error = RobotMarkMessage(reply.path, reply.identity, reply.attribute,
                                 reply.attribute | kReceived);
    if (error != 0) reply.failure = "cannot be marked Received: " + ErrorText(error);
  }
  if (flushed == 0) flushed = RobotFlushFolder(folder_);
  for (PendingReply& reply : pending_) {
    if (!reply.logOnly.empty()) {
      Log(reply.logOnly);
      continue;
    }
    if (reply.failure.empty() && flushed != 0) {
      reply.failure = "the mark cannot be flushed to disk: " + ErrorText(flushed);
    }
    if (reply.failure.empty()) {
      Log(reply.who + ": " + reply.summary + reply.written);
      ++answered_;
    } else {
      std::string done = reply.written.empty() ? "" : " (written:" + reply.written + ")";
      Log(reply.who + ": not answered, tried again next run: " + reply.failure + done);
      failed_ = true;
      ++failures_;
    }
  }
  pending_.clear();
  pendingBytes_ = 0;
}

void RobotRun::Close() {
  Flush();
  if (marked_ && RobotFlushFolder(folder_) != 0) failed_ = true;
  if (opened_) {
    Log(folder_ + ": " + Plural(scanned_, "message", "messages") + " scanned, " +
        std::to_string(answered_) + " answered with " + Plural(replies_, "reply", "replies") +
        ", " + std::to_string(skipped_) + " skipped, " + std::to_string(waiting_) +
        " waiting, " + std::to_string(failures_) + " failed");
  }
  if (!private_.empty()) RobotRemoveFolder(private_);
  private_.clear();
  RobotReleaseLock(lock_);
}
