// The differential check of quorin-check against quorin: control files made at random from the
// forms operators write (and get wrong), a document folder beside them, every request each file
// allows answered by the real quorin and mapped back to its lines, then the checker's findings
// held against those answers. Shared by the test suite and the fuzz target.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "tests/e2e/harness.h"

// A control file as lines an editor shows; "{TAG}" in a line stands for "@L" and its number,
// so that quorin's answers name the lines they come from. Each line ends with its own end.
struct DiffFile {
  std::vector<std::string> lines;
  std::vector<std::string> ends;
};

DiffFile MakeDiffFile(uint64_t seed);
std::string Render(const DiffFile& file);

// A sandbox with quorin, quorin-check beside it and the documents the files name.
class DiffBench {
 public:
  DiffBench();
  // "" when the checker and quorin agree on the file; otherwise what they disagree on.
  std::string Disagreement(const DiffFile& file);
  // The smallest file (by lines) that still shows a disagreement, as its bytes, quoted.
  std::string Shrunk(DiffFile file);

  int64_t requests = 0;    // quorin runs, every one counted
  int64_t stopped = 0;     // files quorin stops on with a message
  int64_t unreached = 0;   // lists and topics no request reaches
  int64_t lost = 0;        // topics answered "* Lost in Space" or "I/O error"

 private:
  struct Answer {
    int exitCode = -1;
    std::string output;
    std::string dest;
  };
  // What no request reached, and which topics were answered "* Lost in Space" or "I/O error":
  // lines, as an answer's tags name them.
  struct Reach {
    std::set<size_t> lists, topics, lost;
  };
  Answer Quorin(const std::string& control, const std::vector<std::string>& args);
  // Where the robot's start and `quorin-check --robot` disagree on the file (written already):
  // the robot must refuse exactly on the checker's errors outside the catalogue, each logged as
  // the checker prints it. Empty when they agree, or when no robot is built beside the test.
  std::string RobotDisagreement();
  // The fewest lines whose prefix makes quorin F's first line message (same) or not (!same).
  size_t FirstPrefix(const DiffFile& file, const std::string& message, bool same);
  // Every request the file allows: L for each heading, S for each topic after the settings.
  Reach AskEverything(const DiffFile& file, size_t settingsEnd);

  Sandbox box_;
  std::string checker_;
  std::string robot_;  // empty when the build has none for the test
};

// Bytes as a C string literal, for a report a reader can paste.
std::string Escaped(const std::string& bytes);
