# Audits a netmail folder after the robot has worked beside the tosser: every message of the
# packets is there once and unchanged, every request is marked Received and answered by an
# intact reply (the replies beyond one are counted as duplicates), no MSGID is on two replies,
# and nothing else is in the folder.
#
#   awk -F'\t' -v robot=FAQ -v address=2:5020/2 -f audit.awk BODY SENT... TABLE
#   BODY   one line: the text every reply must hold (quorin_mail_table's form)
#   SENT   the packets' messages, as quorin_packet_tool write reads them
#   TABLE  quorin_mail_table's rows of the folder (the last file)
#
# Prints one line of figures, NAME=VALUE separated by blanks, then a line per fault found
# (at most 20 of them).
function bit(value, b) { return int(value / b) % 2 == 1 }
function fault(text) { if (faults++ < 20) faultLines = faultLines "fault: " text "\n" }

FNR == 1 { file++ }
file == 1 { body = $0; next }
FILENAME != ARGV[ARGC - 1] {
  key = $2 " " $6
  want[key] = $1 FS $3 FS $5 FS $7
  sender[key] = $1
  subject[key] = $5
  if ($3 == robot) { request[key] = 1; requests++ } else { others++ }
  next
}
# A reply of the robot: it names the request it answers.
$2 == robot && $8 != "-" {
  replies++
  answers[$8]++
  if (msgids[$7]++) { msgidTwice++; fault("MSGID " $7 " on a second reply, " $1 ".msg") }
  if (!($8 in request)) { fault($1 ".msg replies to no request: " $8); stray++; next }
  if ($3 != sender[$8] || $4 != "Re: " subject[$8] || $6 != address || $9 != body ||
      !bit($5, 256)) {
    brokenReplies++
    fault($1 ".msg is not the whole reply to " $8 ": " substr($0, 1, 160))
  }
  next
}
$7 in want {
  if ($2 FS $3 FS $4 FS $9 != want[$7]) {
    changed++
    fault($1 ".msg is not the message " $7 " as it was sent: " substr($0, 1, 160))
    next
  }
  if (found[$7]++) { tossedTwice++; fault($7 " is in the folder twice, again as " $1 ".msg") }
  if (($7 in request) && !bit($5, 4)) { unmarked++; fault("request " $1 ".msg is not marked Received") }
  next
}
$1 == 1 && $4 == "HighWater mark" { next }
{ stray++; fault("a file nobody sent: " substr($0, 1, 160)) }

END {
  for (key in want) {
    if (!(key in found)) { lost++; fault("the message " key " is not in the folder") }
    if (!(key in request)) continue
    if (!(key in answers)) { unanswered++; fault("the request " key " has no reply") }
    else if (answers[key] > 1) { doubled++; duplicates += answers[key] - 1 }
  }
  printf "requests=%d others=%d replies=%d unanswered=%d doubled=%d duplicates=%d " \
         "broken_replies=%d msgid_twice=%d lost=%d changed=%d tossed_twice=%d unmarked=%d " \
         "stray=%d\n", requests, others, replies, unanswered, doubled, duplicates,
         brokenReplies, msgidTwice, lost, changed, tossedTwice, unmarked, stray
  printf "%s", faultLines
}
