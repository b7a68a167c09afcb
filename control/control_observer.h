// ControlObserver: what the settings and catalogue readers tell a caller that wants to see every
// line they read (the checker, the robot); `quorin` passes none. The readers number the lines.
#pragma once

#include <cstdint>

#include "control/catalogue_line.h"
#include "control/node_address.h"
#include "core/short_text.h"
#include "core/text_file.h"

// What a reader took a line for.
enum class ControlLineKind : uint8_t {
  kBlank,          // nothing but characters 0 to 32
  kComment,        // ";" first
  kAddress,        // settings: an ADDRESS line
  kMailPath,       // settings: a MAILPATH line
  kBasePath,       // settings: a BASEPATH line
  kOtherSetting,   // settings: any other line, passed over
  kHeading,        // catalogue: "[" with a "]" after it
  kBrokenHeading,  // catalogue: "[" and no "]": skipped by the heading search, ends a list
  kTopic,          // catalogue: any other line
};

// Which reader read it: the settings reader, or a catalogue reader.
enum class ControlRegion : uint8_t { kSettings, kCatalogue };

// Which of the settings reader's faults a line ended the reading with.
enum class SettingsError : uint8_t {
  kNone,
  kInvalidAddress,
  kInvalidMailPath,
  kInvalidBasePath,
  kMissingParameters,  // the end of the file came first
  kLostRead,           // a read failed after the open
};

struct ControlLine {
  int64_t number = 0;      // from 1, counting every line the readers read
  ShortText text;          // as read: its first 255 characters, leading blanks and case as written
  int64_t fullLength = 0;  // its length before the cut
  LineEnd end = LineEnd::kNone;
};

struct ControlLineReading {
  ControlRegion region = ControlRegion::kSettings;
  ControlLineKind kind = ControlLineKind::kBlank;
  // Settings lines. value: for ADDRESS the upper-cased text handed to ParseNodeAddress, for
  // MAILPATH and BASEPATH the piece appended to the setting, as the line writes it.
  ShortText value;
  FullNodeAddress address;                    // ADDRESS lines
  SettingsError error = SettingsError::kNone;  // the fault this line ends the reading with
  bool completesSettings = false;             // the line after which the catalogue begins
  // Catalogue lines: what NextListHeading or NextTopic would make of it.
  CatalogueLine entry;
};

class ControlObserver {
 public:
  // Called for each line, after the reader has taken what it takes from it.
  virtual void OnLine(const ControlLine& line, const ControlLineReading& reading) = 0;

  int64_t linesRead = 0;  // kept by the readers

 protected:
  ~ControlObserver() = default;
};

// Reads the next line of file and, for an observer, numbers it and keeps what it needs for the
// report. The one place where the readers read a line.
ShortText ReadControlLine(TextFile& file, ControlObserver* observer, ControlLine* seen);
