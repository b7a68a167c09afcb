// Fuzz target: the line reader (OpenRead, ReadLine, AtEnd) and CopyLines over arbitrary bytes,
// with reads and writes split at input-chosen sizes so that line ends fall on buffer edges.
// Checked against the line model: every line read is the model's line cut to 255 characters
// and holds no CR, LF or character 26; AtEnd agrees; CopyLines writes the model's copy.
//
// Input: byte 0 = lines to read before copying; byte 1 = chunk-list length n (low 4 bits) and
// whether the copy goes to a device (bit 4); n read-chunk sizes; n write-chunk sizes; the data.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/text_file.h"
#include "fuzz/line_model.h"
#include "fuzz/memory_host.h"

namespace {

TextFile g_in;
TextFile g_out;

void Check(bool ok, const char* what) {
  if (!ok) {
    fprintf(stderr, "property failed: %s\n", what);
    abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  size_t readFirst = data[0];
  size_t n = data[1] & 15;
  bool outIsDevice = (data[1] & 16) != 0;
  if (size < 2 + 2 * n) return 0;
  MemoryHostConfig config;
  config.readChunks.assign(data + 2, data + 2 + n);
  config.writeChunks.assign(data + 2 + n, data + 2 + 2 * n);
  std::string bytes(reinterpret_cast<const char*>(data) + 2 + 2 * n, size - 2 - 2 * n);

  MemoryHostReset(config);
  PendingFailure = 0;
  TransferFailed = false;
  g_in = TextFile{};
  g_out = TextFile{};
  MemoryHostPut("/in", bytes);
  MemoryHostPut("/out", "old\r\n", outIsDevice);
  std::vector<std::string> model = ModelLines(bytes);

  Check(OpenRead(g_in, MakeText("/in")) == 0, "OpenRead");
  size_t read = 0;
  while (read < readFirst) {
    bool end = AtEnd(g_in);
    Check(end == (read >= model.size()), "AtEnd agrees with the model");
    if (end) break;
    ShortText line = ReadLine(g_in);
    std::string got(line.chars, line.length);
    Check(line.length <= kShortTextMax, "a line read holds at most 255 characters");
    Check(got.find_first_of(std::string("\r\n\x1a", 3)) == std::string::npos,
          "a line read holds no CR, LF or 26");
    Check(got == model[read].substr(0, kShortTextMax), "a line read is the model's line");
    ++read;
  }
  if (read >= model.size()) {
    Check(AtEnd(g_in), "AtEnd after the last line");
    Check(ReadLine(g_in).length == 0, "ReadLine after the end gives the empty text");
    Check(AtEnd(g_in), "AtEnd stays true");
  }

  Check(OpenAppend(g_out, MakeText("/out")) == 0, "OpenAppend");
  CopyLines(g_in, g_out);
  CloseFile(g_out);
  CloseFile(g_in);
  Check(!TransferFailed && PendingFailure == 0, "no failure without a fault");
  Check(MemoryHostGet("/out") == "old\r\n" + ModelCopy(model, read), "CopyLines is the model's copy");
  Check(MemoryHostOpenCount() == 0, "every handle closed");
  return 0;
}
