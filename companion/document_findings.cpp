// CheckDocument: the document is opened and read as quorin S would, through core/'s text
// files; what is found is kept for the names seen last, so a catalogue that names one document
// many times opens it once.
#include "companion/document_findings.h"

#include <cstring>

#include "companion/check_host.h"
#include "core/text_file.h"

namespace {

// How many document names are remembered; past that the memory is started afresh.
constexpr size_t kRememberedDocuments = 4096;

TextFile g_document;

DocumentVerdict Examine(const ShortText& path) {
  DocumentVerdict verdict;
  // The control file's reading must not see a failure of the document's, nor the other way.
  int pending = PendingFailure;
  PendingFailure = 0;
  int status = OpenRead(g_document, path);
  if (status != 0) {
    verdict.openError = status;
  } else {
    verdict.opens = true;
    int64_t offset = 0;
    int64_t first = -1;  // the first character 26
    while (FillBuffer(g_document)) {
      if (first < 0) {
        const void* mark = memchr(g_document.buffer, kEndOfData,
                                  static_cast<size_t>(g_document.end));
        if (mark != nullptr) first = offset + (static_cast<const char*>(mark) - g_document.buffer);
      }
      offset += g_document.end;
      if (first >= 0 && first + 1 < offset) break;  // data lies behind it: that is enough
    }
    verdict.endMark = first >= 0 && first + 1 < offset ? first : -1;
    verdict.size = offset;
    verdict.readFailed = PendingFailure != 0;
    CloseFile(g_document);
  }
  PendingFailure = pending;
  return verdict;
}

}  // namespace

void CheckDocument(CheckState& state, int64_t line, const std::string& topic,
                   const ShortText& file) {
  ++state.counts.documents;
  const ShortText& base = state.values.BasePath;
  std::string name = Text(file);
  std::string of = "document " + Quote(name) + " of topic " + Quote(topic);
  if (base.length + file.length > kShortTextMax) {
    state.Report(line, Severity::kError,
                 of + ": BASEPATH and the file name are longer than 255 characters together, "
                      "so quorin answers \"* Lost in Space\"");
    return;
  }
  ShortText path = Join(base, file);
  std::string key = Text(path);
  auto known = state.documents.find(key);
  if (known == state.documents.end()) {
    if (state.documents.size() >= kRememberedDocuments) state.documents.clear();
    known = state.documents.emplace(key, Examine(path)).first;
  }
  const DocumentVerdict& v = known->second;
  std::string under = " under BASEPATH " + Quote(base);
  if (!v.opens) {
    std::string what;
    switch (ClassifyOpenError(v.openError)) {
      case OpenProblem::kMissing: what = " does not exist" + under; break;
      case OpenProblem::kFolder: what = " is a folder" + under; break;
      case OpenProblem::kDenied:
        what = " cannot be read" + under + " (" + ErrorText(v.openError) + ")";
        break;
      case OpenProblem::kOther:
        state.Report(line, Severity::kError,
                     of + " cannot be opened" + under + " (" + ErrorText(v.openError) +
                         "): quorin ends such a run with \"I/O error\"");
        return;
    }
    state.Report(line, Severity::kError, of + what + ": quorin answers \"* Lost in Space\"");
    return;
  }
  if (v.readFailed) {
    state.Report(line, Severity::kError,
                 of + " could not be read to its end: quorin ends such a run with \"I/O error\"");
    return;
  }
  if (v.endMark >= 0) {
    state.Report(line, Severity::kWarning,
                 of + " holds a character 26 (Ctrl-Z) at byte " + std::to_string(v.endMark + 1) +
                     " with more after it: quorin sends only what comes before it");
  }
}
