// quorin-check: tells the operator what is wrong with a control file, line by line.
//
//   quorin-check [--quiet] [--robot] [CONTROLFILE]
//
// Reads the control file (by default the one the quorin beside this program reads) with
// quorin's own readers, reports each finding as "FILE:LINE: error|warning|note: text" in line
// order, then a summary line. Exit 0 when no error was found, 1 when one was, 2 when the file
// cannot be read or the command line is wrong.
#include <cstdio>
#include <string>
#include <vector>

#include "check/check_control_file.h"
#include "check/check_host.h"
#include "check/report.h"
#include "companion/manual_name.h"
#include "companion/name_on_disk.h"
#include "core/host.h"

namespace {

constexpr int kClean = 0;
constexpr int kErrorsFound = 1;
constexpr int kCannotCheck = 2;

struct Options {
  bool quiet = false;
  bool robot = false;
  bool help = false;
  bool version = false;
  std::string file;
  std::string wrong;  // why the command line is wrong
};

Options ReadOptions(int argc, char** argv) {
  Options o;
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (!optionsEnded && arg == "--") {
      optionsEnded = true;
    } else if (!optionsEnded && (arg == "--quiet" || arg == "-q")) {
      o.quiet = true;
    } else if (!optionsEnded && arg == "--robot") {
      o.robot = true;
    } else if (!optionsEnded && (arg == "--help" || arg == "-h")) {
      o.help = true;
    } else if (!optionsEnded && arg == "--version") {
      o.version = true;
    } else if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
      o.wrong = "unknown option " + arg;
    } else if (o.file.empty()) {
      o.file = arg;
    } else {
      o.wrong = "more than one control file given";
    }
  }
  return o;
}

void PrintUsage(FILE* to, const std::string& defaultFile) {
  fprintf(to,
          "usage: quorin-check [--quiet] [--robot] [CONTROLFILE]\n"
          "Checks a control file of quorin and reports each finding as\n"
          "FILE:LINE: error|warning|note: text, then a summary line.\n"
          "  --quiet    report only errors and warnings, without the summary\n"
          "  --robot    also what quorin-robot needs: its refusals become errors\n"
          "  --help     show this text;  --version  show the version\n"
          "Without CONTROLFILE it checks %s\n"
          "Exit status: 0 no error, 1 errors found, 2 file unreadable or usage wrong.\n"
          "See %s.\n",
          defaultFile.c_str(), ManualName("quorin-check").c_str());
}

class Printer final : public FindingSink {
 public:
  Printer(const std::string& file, bool quiet) : file_(file), quiet_(quiet) {}
  void Add(const Finding& finding) override {
    if (quiet_ && finding.severity == Severity::kNote) return;
    printf("%s\n", FindingLine(file_, finding).c_str());
  }

 private:
  std::string file_;
  bool quiet_;
};

// What a run that printed to standard output ends with: code, or kCannotCheck when what it
// printed could not be written out.
int WrittenOut(int code) { return fflush(stdout) == 0 && !ferror(stdout) ? code : kCannotCheck; }

std::string CannotCheck(const CheckSummary& summary) {
  if (summary.nameTooLong) return "its name is longer than 255 characters";
  if (summary.outcome == CheckOutcome::kCannotOpen) {
    return "cannot be opened (" + ErrorText(summary.openError) + ")";
  }
  return "could not be read to its end (a read failed); quorin stops with \"I/O error\"";
}

}  // namespace

int main(int argc, char** argv) {
  HostStartRun(argc, argv);
  Options options = ReadOptions(argc, argv);
  std::string besideMe;
  bool besideMeFits = QuorinControlFileBesideMe(&besideMe);
  if (besideMeFits) besideMe = NameOnDisk(besideMe);
  if (!options.wrong.empty()) {
    fprintf(stderr, "quorin-check: %s\n", options.wrong.c_str());
    PrintUsage(stderr, besideMe);
    return kCannotCheck;
  }
  if (options.help) {
    PrintUsage(stdout, besideMe);
    return WrittenOut(kClean);
  }
  if (options.version) {
    printf("quorin-check %s\n", QUORIN_VERSION);
    return WrittenOut(kClean);
  }
  if (options.file.empty() && !besideMeFits) {
    fprintf(stderr,
            "quorin-check: %s: the name is longer than 255 characters, so quorin cannot open it "
            "and stops with \"Can't open .CTL-file!\"; install quorin in a shorter folder\n",
            besideMe.c_str());
    return kCannotCheck;
  }

  std::string file = options.file.empty() ? besideMe : NameOnDisk(options.file);
  Printer printer(file, options.quiet);
  CheckFor purpose = options.robot ? CheckFor::kRobot : CheckFor::kQuorin;
  CheckSummary summary = CheckControlFile(file, purpose, printer);
  if (summary.outcome != CheckOutcome::kChecked) {
    fflush(stdout);
    fprintf(stderr, "quorin-check: %s: %s\n", file.c_str(), CannotCheck(summary).c_str());
    return kCannotCheck;
  }
  if (!options.quiet) printf("%s\n", SummaryLine(file, summary).c_str());
  return WrittenOut(summary.counts.errors > 0 ? kErrorsFound : kClean);
}
