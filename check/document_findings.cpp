// A topic's document, opened and read as quorin S opens and reads it, by the host's own rules:
// the same open, the same rule for a document that is not there, no further than its size.
#include "check/document_findings.h"

#include "check/check_host.h"
#include "companion/dos_device.h"
#include "control/settings.h"
#include "core/ascii.h"
#include "core/text_file.h"

namespace {

// How many documents are remembered; past that the memory is started afresh.
constexpr size_t kRememberedDocuments = 4096;

// Only the name's last part is taken for a device: a folder named CON on the way is a folder.
void DosDeviceName(CheckState& state, int64_t line, const std::string& of,
                   const std::string& name) {
  size_t last = name.find_last_of("/\\");
  std::string_view part(name);
  if (last != std::string::npos) part.remove_prefix(last + 1);
  if (!IsDosDeviceName(part)) return;
  state.Report(line, Severity::kWarning,
               of + ": " + Quote(std::string(part)) + " names a device on Windows, whatever "
               "its extension, so the same catalogue there answers \"* Lost in Space\"; "
               "rename the document");
}

std::string LostBecause(const std::string& of, const std::string& why) {
  return of + why + ": quorin answers \"* Lost in Space\"";
}

}  // namespace

void CheckDocument(CheckState& state, int64_t line, const std::string& topic,
                   const ShortText& file) {
  ++state.counts.documents;
  const ShortText& base = state.values.BasePath;
  std::string name = Text(file);
  std::string of = file.length == 0 ? "topic " + Quote(topic) + " has no file name"
                                    : "document " + Quote(name) + " of topic " + Quote(topic);
  ShortText path;
  if (!DocumentPath(base, file, &path)) {
    state.Report(line, Severity::kError,
                 LostBecause(of, ": BASEPATH and the file name are longer than 255 characters "
                                 "together"));
    return;
  }
  if (state.baseWithoutEndLine > 0 && file.length > 0) {
    state.Report(line, Severity::kWarning,
                 "BASEPATH " + Quote(base) + " of " + LineName(state.baseWithoutEndLine) +
                     " does not end with " + Quote(std::string(1, kFolderEnd)) +
                     ": a document's name is joined to it directly, so " + Quote(name) +
                     " is read as " + Quote(Text(path)));
    state.baseWithoutEndLine = 0;
  }
  DosDeviceName(state, line, of, name);
  std::string key = Text(path);
  auto known = state.scans.find(key);
  if (known == state.scans.end()) {
    if (state.scans.size() >= kRememberedDocuments) state.scans.clear();
    known = state.scans.emplace(key, ScanFile(path, kEndOfData)).first;
  }
  const FileScan& scan = known->second;
  if (scan.openError != 0) {
    std::string why = " ";
    why += Quote(Text(path));
    why += " does not open (";
    why += ErrorText(scan.openError);
    why += ")";
    if (HostOpenFoundNoFile(scan.openError)) {
      state.Report(line, Severity::kError, LostBecause(of + ":", why));
    } else {
      state.Report(line, Severity::kError,
                   of + ":" + why + ": quorin ends such a run with \"I/O error\"");
    }
    return;
  }
  if (file.length == 0) {
    state.Report(line, Severity::kWarning,
                 of + ": quorin sends the file that BASEPATH " + Quote(base) + " names");
  }
  if (scan.readError != 0) {
    state.Report(line, Severity::kError,
                 of + " could not be read to its end: quorin ends such a run with \"I/O error\"");
    return;
  }
  if (scan.bytesBehind) {
    state.Report(line, Severity::kWarning,
                 of + " holds a character 26 (Ctrl-Z) at byte " +
                     std::to_string(scan.firstByte + 1) +
                     " with more after it: quorin sends only what comes before it");
  }
}
