// RobotRun: the scan, message by message, as the manual page tells it.
#include "robot/robot_run.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "robot/command_line.h"
#include "robot/help_text.h"
#include "robot/reply_part.h"

namespace {

constexpr const char* kLockName = "quorin-robot.lock";
constexpr const char* kTempPrefix = ".quorin-robot.";
constexpr const char* kTempSuffix = ".tmp";

std::string ErrorText(int error) { return std::strerror(error); }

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
  tempName_ = std::string(kTempPrefix) + std::to_string(RobotProcessId()) + kTempSuffix;
}

RobotRun::~RobotRun() {
  if (!private_.empty()) RobotRemoveFolder(private_);
  RobotReleaseLock(lock_);
}

void RobotRun::Log(const std::string& line) const { RobotWriteError("quorin-robot: " + line); }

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
  FolderLister list = [&](const std::function<void(const char*, bool)>& each) {
    return RobotListFolder(folder_, each);
  };
  BatchResult result = ::NextBatch(list, after_, ceiling_, kBatchSize);
  if (result.error != 0) {
    Log("cannot list the netmail folder " + folder_ + ": " + ErrorText(result.error));
    failed_ = true;
    return false;
  }
  if (firstPass_) {
    // Replies get numbers above everything there now, so this run never reads its own.
    firstPass_ = false;
    ceiling_ = result.highest;
    ReadHighWaterMark(result.firstName);
    nextNumber_ = FirstFreeNumber(result.highest, highWater_);
  }
  *batch = std::move(result.entries);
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
    Log(label + ": not answered (" + why + "), and cannot be marked Received: " +
        ErrorText(error));
    failed_ = true;
    ++failures_;
    return;
  }
  Log(label + ": not answered, marked Received: " + why);
  ++skipped_;
}

bool RobotRun::RunQuorin(const std::vector<std::string>& args, size_t room, std::string* answer,
                         std::string* why) {
  if (int error = RobotMakeEmptyFile(dest_); error != 0) {
    *why = "cannot make quorin's answer file: " + ErrorText(error);
    return false;
  }
  ChildRun run = RobotRunChild(quorin_, args, kQuorinSeconds);
  std::string command = "quorin " + args[0];
  if (run.error != 0) {
    *why = "cannot start " + quorin_ + ": " + ErrorText(run.error);
    return false;
  }
  if (run.timedOut) {
    *why = command + " did not end within " + std::to_string(kQuorinSeconds) + " seconds";
    return false;
  }
  if (run.exitCode != 0) {
    *why = command + " failed";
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

bool RobotRun::Compose(const RequestList& requests, std::string* text, std::string* why) {
  // More than this is cut by the split anyway: reading further only costs memory.
  size_t cap = settings_.replySize * kMaxParts + 1;
  std::string address = FormatFtnAddress(settings_.address);
  std::string name = settings_.names.front();
  if (requests.requests.empty()) {
    std::string answer;
    if (!RunQuorin(QuorinArguments(RequestLine{}, dest_), cap, &answer, why)) return false;
    AppendAnswer(*text, "", HelpText(name, address, settings_.requestLimit) + answer);
  }
  for (const RequestLine& request : requests.requests) {
    if (text->size() >= cap) break;
    std::string answer;
    if (request.kind == RequestKind::kHelp) answer = HelpText(name, address, settings_.requestLimit);
    std::string more;
    if (!RunQuorin(QuorinArguments(request, dest_), cap - text->size(), &more, why)) return false;
    AppendAnswer(*text, request.line, answer + more);
  }
  if (requests.notAnswered > 0) {
    AppendLine(*text, "* " + Plural(requests.notAnswered, "more request line was", "more request lines were") +
                          " not answered: at most " + std::to_string(settings_.requestLimit) +
                          " are answered per message.");
  }
  return true;
}

void RobotRun::Handle(const MessageEntry& entry) {
  ++scanned_;
  const std::string& label = entry.name;
  std::string path = folder_ + entry.name;
  if (!entry.maybeFile) {
    Log(label + ": skipped: not a plain file (a folder, a link or a device)");
    ++skipped_;
    return;
  }
  // The header decides whether the rest is worth reading.
  FileRead head = RobotReadFile(path, kHeaderSize);
  if (head.notAFile) {
    Log(label + ": skipped: not a plain file (a folder, a link or a device)");
    ++skipped_;
    return;
  }
  if (head.error != 0) {
    Log(label + ": skipped: cannot be read: " + ErrorText(head.error));
    ++skipped_;
    return;
  }
  HeaderResult first = ParseHeader(head.bytes);
  if (first.flaw != nullptr) {
    Log(label + ": skipped: " + first.flaw);
    ++skipped_;
    return;
  }
  auto isNew = [&](const MessageHeader& h) {
    return !MatchingRobotName(settings_, h.toUserName).empty() && (h.attribute & (kReceived | kLocal)) == 0;
  };
  if (!isNew(first.header)) return;

  FileRead whole = RobotReadFile(path, kHeaderSize + kMaxTextSize + 1);
  if (whole.error != 0 || whole.notAFile) {
    Log(label + ": skipped: cannot be read: " +
        (whole.notAFile ? std::string("no longer a plain file") : ErrorText(whole.error)));
    ++skipped_;
    return;
  }
  HeaderResult parsed = ParseHeader(whole.bytes);
  TextResult text = MessageText(whole.bytes, whole.complete);
  const char* flaw = parsed.flaw != nullptr ? parsed.flaw : text.flaw;
  if (flaw != nullptr) {
    Log(label + ": skipped: " + flaw);
    ++skipped_;
    return;
  }
  const MessageHeader& h = parsed.header;
  if (!isNew(h)) return;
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
    Log(who + ": waits for the next run: " + std::to_string(kMaxPerOrigin) +
        " messages from this address were answered in this run");
    ++waiting_;
    return;
  }

  RequestList requests = ReadRequestLines(h.subject, text.text, settings_.requestLimit);
  std::string body;
  std::string why;
  if (!Compose(requests, &body, &why)) {
    Log(who + ": not answered, tried again next run: " + why);
    failed_ = true;
    ++failures_;
    return;
  }

  ReplyFields fields;
  fields.robotName = MatchingRobotName(settings_, h.toUserName);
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
  std::string written;
  for (size_t i = 0; i < parts.size(); ++i) {
    std::string bytes = FormatReplyMessage(fields, parts[i], i + 1, parts.size(), NextSerial());
    uint32_t number = 0;
    int error = RobotPublishMessage(folder_, tempName_, bytes, nextNumber_, &number);
    if (error != 0) {
      Log(who + ": not answered, tried again next run: cannot write the reply: " +
          ErrorText(error) + (written.empty() ? "" : " (written before:" + written + ")"));
      failed_ = true;
      ++failures_;
      return;
    }
    nextNumber_ = number + 1;
    written += " " + std::to_string(number) + ".msg";
    ++replies_;
  }
  char note[16];
  snprintf(note, sizeof note, "%08x\n", serial_);
  RobotWriteLockNote(lock_, note);

  int error = RobotMarkMessage(path, whole.identity, h.attribute, h.attribute | kReceived);
  if (error != 0) {
    Log(who + ": answered in" + written + ", but cannot be marked Received: " + ErrorText(error));
    failed_ = true;
    ++failures_;
    return;
  }
  ++answeredFrom_[origin];
  ++answered_;
  std::string count = requests.requests.empty()
                          ? std::string("no request, sent the help")
                          : Plural(requests.requests.size(), "request", "requests");
  if (requests.notAnswered > 0) count += " (" + std::to_string(requests.notAnswered) + " over the limit)";
  Log(who + ": " + count + ", reply" + (parts.size() == 1 ? "" : "s") + written);
}

void RobotRun::Close() {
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
