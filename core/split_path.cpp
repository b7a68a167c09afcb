// A program path cut into folder, base name and extension, by the profile's rules.
#include "core/host.h"
#include "core/profile.h"
#include "core/short_text.h"

namespace {

bool EndsFolder(char c) { return c == '\\' || c == ':' || (c == '/' && kHostSlashEndsFolder); }

ShortText Keep(const char* bytes, int count, int keep) {
  return MakeText(bytes, static_cast<size_t>(count < keep ? count : keep));
}

}  // namespace

PathParts SplitPath(const ShortText& path) {
  int folderEnd = 0;  // characters that belong to the folder
  for (int i = 0; i < path.length; ++i) {
    if (EndsFolder(path.chars[i])) folderEnd = i + 1;
  }
  int dot = -1;  // index of the dot that starts the extension
  for (int i = folderEnd; i < path.length; ++i) {
    if (path.chars[i] == '.') {
      dot = i;
      if (kNameEndsAtFirstDot) break;
    }
  }
  int nameEnd = dot < 0 ? path.length : dot;
  PathParts parts;
  parts.folder = Keep(path.chars, folderEnd, kFolderKeep);
  parts.name = Keep(path.chars + folderEnd, nameEnd - folderEnd, kNameKeep);
  parts.extension = Keep(path.chars + nameEnd, path.length - nameEnd, kExtensionKeep);
  return parts;
}
