// The walk of a path, part by part, without letting the system follow a link: each folder is
// root's and writable only by root (or sticky, so that nobody else can rename what is in it),
// each link is root's and walked in its turn.
#include "robot/mail_path_posix.h"

#include <climits>
#include <vector>

#include "companion/companion_calls.h"
#include "companion/log_line.h"

namespace {

constexpr int kMostLinks = 40;

bool OnlyRootChanges(const struct stat& info) {
  return info.st_uid == 0 && ((info.st_mode & 022) == 0 || (info.st_mode & S_ISVTX) != 0);
}

// The parts of path, the next one last.
void AddParts(const std::string& path, std::vector<std::string>& todo) {
  std::vector<std::string> parts;
  for (size_t start = 0; start <= path.size();) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    std::string part = path.substr(start, end - start);
    if (!part.empty() && part != ".") parts.push_back(part);
    start = end + 1;
  }
  todo.insert(todo.end(), parts.rbegin(), parts.rend());
}

std::string Joined(const std::string& folder, const std::string& part) {
  return folder + (folder.back() == '/' ? "" : "/") + part;
}

struct Walk {
  int folder = -1;
  std::string walked;  // the folder's path as walked
  std::vector<std::string> todo;
  int links = 0;
};

bool StartAt(Walk& w, const std::string& from, std::string* why) {
  if (w.folder >= 0) seam::Close(w.folder);
  w.walked = from;
  w.folder = seam::Open(from.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  struct stat info;
  if (w.folder < 0 || seam::Fstat(w.folder, &info) != 0) {
    *why = from + " cannot be checked: " + ErrorText(errno);
  } else if (!OnlyRootChanges(info)) {
    *why = from + " can be written by another user than root";
  }
  return why->empty();
}

// One part: a folder becomes the walk's folder, a link puts its target's parts in its place.
bool Step(Walk& w, const std::string& part, std::string* why) {
  std::string here = Joined(w.walked, part);
  int next = seam::OpenAt(w.folder, part.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
  struct stat info;
  if (next < 0 || seam::Fstat(next, &info) != 0) {
    *why = here + " cannot be checked: " + ErrorText(errno);
    if (next >= 0) seam::Close(next);
    return false;
  }
  if (S_ISLNK(info.st_mode)) {
    char target[PATH_MAX];
    ssize_t n = seam::ReadlinkAt(next, target, sizeof target);
    seam::Close(next);
    if (info.st_uid != 0) *why = here + " is a link of another user than root";
    if (why->empty() && (n <= 0 || n >= static_cast<ssize_t>(sizeof target) ||
                         ++w.links > kMostLinks)) {
      *why = here + " is a link that cannot be followed";
    }
    if (!why->empty()) return false;
    std::string to(target, static_cast<size_t>(n));
    AddParts(to, w.todo);
    return to[0] != '/' || StartAt(w, "/", why);
  }
  if (!S_ISDIR(info.st_mode)) *why = here + " is not a folder";
  if (why->empty() && !OnlyRootChanges(info)) *why = here + " can be written by another user than root";
  if (!why->empty()) {
    seam::Close(next);
    return false;
  }
  seam::Close(w.folder);
  w.folder = next;
  w.walked = here;
  return true;
}

}  // namespace

std::string WhatOthersCanChange(const std::string& path, const struct stat& target) {
  Walk w;
  std::string why;
  AddParts(path, w.todo);
  bool ok = StartAt(w, path.empty() || path[0] != '/' ? "." : "/", &why);
  while (ok && !w.todo.empty()) {
    std::string part = w.todo.back();
    w.todo.pop_back();
    ok = Step(w, part, &why);
  }
  struct stat info;
  if (ok && (seam::Fstat(w.folder, &info) != 0 || info.st_dev != target.st_dev ||
             info.st_ino != target.st_ino)) {
    why = path + " changed while it was checked";
  }
  if (w.folder >= 0) seam::Close(w.folder);
  return why;
}
