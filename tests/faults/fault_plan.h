// Test builds only: the one grammar of the fault plans that every fault injector reads (quorin's
// from QUORIN_FAULT, the companions' from QUORIN_COMPANION_FAULT), and the counting of calls
// against it.
//
//   <plan>  = <fault>[,<fault>]...           at most kMostFaults faults
//   <fault> = <kind>:<N>:<what>[@<path part>]
//     kind        one of the injector's kinds of call, in lower case (open, write, flush, ...)
//     N           which call of that kind fails, counted from 1
//     what        how it fails: an error name of the system's (EIO, ERROR_DISK_FULL, ...) or a
//                 word the injector knows (short, eof, kill, arrive, ...), letters, digits and _
//     @path part  count only the calls of the kind on a path that holds this text (any bytes
//                 but ","); without it every call of the kind counts
//
// A plan that does not read as one (an unknown kind or what, no number, too many faults) ends
// the run with a line on standard error: a misspelt plan must not pass as a run without faults.
// Each injected fault appends "<kind> <N> <what> <path>" to the injector's log file, if any.
#pragma once

#include <cstdlib>
#include <cstring>

inline constexpr int kMostFaults = 8;
inline constexpr int kLongestFaultWhat = 32;
inline constexpr int kLongestFaultPath = 128;

struct PlannedFault {
  int kind = -1;    // an index into the injector's kind names
  long target = 0;  // the call number that fails, from 1
  long calls = 0;   // the calls of its kind on its paths so far
  char what[kLongestFaultWhat] = {};
  char pathPart[kLongestFaultPath] = {};  // empty: every path
};

// Reads the plan into faults; the count read. Ends the run on a plan that does not read.
int ReadFaultPlan(const char* plan, const char* const* kindNames, int kinds,
                  PlannedFault (&faults)[kMostFaults]);

// Ends the run for a plan that does not read, naming it.
[[noreturn]] void RefuseFaultPlan(const char* plan);

// Appends "<kind> <call> <what> <name>" to the log file, when there is one.
void LogInjectedFault(const char* log, const char* kind, long call, const char* what,
                      const char* name);

// An injector's plan: each fault as written and as the injector settles it (Effect: the error
// it gives, and such), the calls counted by kind, and the fault of the call being made.
template <typename Effect, int kKinds>
struct FaultPlan {
  bool loaded = false;
  PlannedFault faults[kMostFaults];
  Effect effects[kMostFaults];
  int count = 0;
  long calls[kKinds] = {};
  const PlannedFault* hit = nullptr;
  const Effect* effect = nullptr;
  const char* log = nullptr;  // the file injected faults are logged to, if any

  // Reads the plan once; settle gives a fault its effect, false for a <what> it does not know
  // for that kind, which ends the run.
  void Load(const char* plan, const char* const (&kindNames)[kKinds],
            bool (*settle)(const PlannedFault&, Effect&)) {
    if (loaded) return;
    loaded = true;
    count = ReadFaultPlan(plan, kindNames, kKinds, faults);
    for (int i = 0; i < count; ++i) {
      if (!settle(faults[i], effects[i])) RefuseFaultPlan(plan);
    }
  }

  // Loads the plan from the environment variable planVariable at the first call, and the log's
  // name from logVariable; counts a call of the kind on path, and logs it when it is one that
  // fails.
  bool CountLogged(int kind, const char* path, const char* planVariable,
                   const char* logVariable, const char* const (&kindNames)[kKinds],
                   bool (*settle)(const PlannedFault&, Effect&)) {
    if (!loaded) {
      log = getenv(logVariable);
      Load(getenv(planVariable), kindNames, settle);
    }
    if (!Count(kind, path)) return false;
    LogInjectedFault(log, kindNames[kind], hit->target, hit->what, path != nullptr ? path : "-");
    return true;
  }

  // Counts a call of the kind on path (nullptr: a call on no path); true when it is one that
  // fails (hit and effect then say how).
  bool Count(int kind, const char* path) {
    ++calls[kind];
    hit = nullptr;
    effect = nullptr;
    for (int i = 0; i < count; ++i) {
      PlannedFault& f = faults[i];
      if (f.kind != kind) continue;
      if (f.pathPart[0] != '\0' && (path == nullptr || strstr(path, f.pathPart) == nullptr)) {
        continue;
      }
      if (++f.calls == f.target) {
        hit = &f;
        effect = &effects[i];
      }
    }
    return hit != nullptr;
  }
};
