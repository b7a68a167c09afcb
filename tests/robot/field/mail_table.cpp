// Prints a netmail folder as a table, one line per <number>.msg in increasing number, so that
// the field tests can check thousands of tossed messages and replies with awk. It reads the
// bytes by itself, apart from the robot's code.
//
//   quorin_mail_table DIR
//
// Columns, separated by TAB: number, fromUserName, toUserName, subject, attribute (decimal),
// origin (the INTL kludge's second address, else "-"), MSGID, REPLY (each "-" when absent),
// then the text lines that are not kludges, joined by "|". A file that is not a whole
// message (shorter than the header, or no NUL after the text) shows "BROKEN" as its sender.
// A ^A in a field is shown as "^A", other control bytes as "\xNN", so a row never breaks.
#include <dirent.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "tests/roundtrip/msg_bytes.h"

namespace {

std::string KludgeValue(const std::string& line, const std::string& name) {
  std::string key = "\1" + name + ":";
  if (line.rfind(key, 0) != 0) return "";
  std::string value = line.substr(key.size());
  if (!value.empty() && value[0] == ' ') value.erase(0, 1);
  return value;
}

void PrintRow(unsigned long number, const std::string& file) {
  std::size_t nul = file.size() < kMsgHeaderSize ? std::string::npos : file.find('\0', kMsgHeaderSize);
  if (nul == std::string::npos) {
    std::printf("%lu\tBROKEN\t-\t-\t-\t-\t-\t-\t%zu bytes\n", number, file.size());
    return;
  }
  std::string origin = "-", msgid = "-", reply = "-", body;
  const std::string text = file.substr(kMsgHeaderSize, nul - kMsgHeaderSize);
  bool first = true;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t cr = text.find('\r', start);
    std::size_t end = cr == std::string::npos ? text.size() : cr;
    std::string line = text.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line[0] == '\1') {
      if (line.rfind("\1INTL ", 0) == 0) origin = line.substr(line.rfind(' ') + 1);
      if (std::string v = KludgeValue(line, "MSGID"); !v.empty()) msgid = v;
      if (std::string v = KludgeValue(line, "REPLY"); !v.empty()) reply = v;
      continue;
    }
    if (!first) body += '|';
    first = false;
    body += ShownBytes(line, '|');
  }
  unsigned attribute = MsgWord(file, kMsgAttributeOffset);
  std::printf("%lu\t%s\t%s\t%s\t%u\t%s\t%s\t%s\t%s\n", number,
              ShownBytes(MsgField(file, 0, 36)).c_str(), ShownBytes(MsgField(file, 36, 36)).c_str(),
              ShownBytes(MsgField(file, 72, 72)).c_str(), attribute, ShownBytes(origin).c_str(),
              ShownBytes(msgid).c_str(), ShownBytes(reply).c_str(), body.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: quorin_mail_table DIR\n");
    return 2;
  }
  const std::string dir = argv[1];
  DIR* d = opendir(dir.c_str());
  if (d == nullptr) {
    std::fprintf(stderr, "quorin_mail_table: cannot open %s\n", argv[1]);
    return 1;
  }
  std::vector<std::pair<unsigned long, std::string>> names;
  while (dirent* e = readdir(d)) {
    std::string name = e->d_name;
    std::size_t dot = name.find('.');
    if (dot == 0 || dot == std::string::npos || name.substr(dot) != ".msg") continue;
    if (name.find_first_not_of("0123456789") != dot) continue;
    names.emplace_back(std::strtoul(name.c_str(), nullptr, 10), name);
  }
  closedir(d);
  std::sort(names.begin(), names.end());
  for (const auto& [number, name] : names) {
    std::ifstream in(dir + "/" + name, std::ios::binary);
    PrintRow(number, std::string((std::istreambuf_iterator<char>(in)),
                                 std::istreambuf_iterator<char>()));
  }
  return 0;
}
