// Test builds only: the plan of QUORIN_FAULT that both hosts' fault injectors read,
// "<kind>:<N>:<what>[,...]": the N-th call of a kind fails the way <what> says.
#pragma once

#include <cstdlib>
#include <cstring>

inline constexpr int kMostFaults = 4;
inline constexpr int kLongestFaultWhat = 32;

struct PlannedFault {
  int kind = -1;     // an index into the injector's kind names
  long target = 0;   // the call number that fails, from 1
  char what[kLongestFaultWhat] = {};
};

// Reads the plan into faults (kMostFaults of them); the count read. A plan that does not read
// as one (an unknown kind, no number, too many faults) ends the run: a misspelt plan must not
// pass as a run without faults.
int ReadFaultPlan(const char* plan, const char* const* kindNames, int kinds,
                  PlannedFault (&faults)[kMostFaults]);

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

  // Reads the plan once; settle gives a fault its effect, false for a <what> it does not know,
  // which ends the run.
  void Load(const char* plan, const char* const (&kindNames)[kKinds],
            bool (*settle)(const PlannedFault&, Effect&)) {
    if (loaded) return;
    loaded = true;
    count = ReadFaultPlan(plan, kindNames, kKinds, faults);
    for (int i = 0; i < count; ++i) {
      if (!settle(faults[i], effects[i])) abort();
    }
  }

  // Loads the plan from the environment variable planVariable at the first call, and the log's
  // name from logVariable; counts a call of the kind, and logs it with name when it is one
  // that fails.
  bool CountLogged(int kind, const char* name, const char* planVariable, const char* logVariable,
                   const char* const (&kindNames)[kKinds],
                   bool (*settle)(const PlannedFault&, Effect&)) {
    if (!loaded) {
      log = getenv(logVariable);
      Load(getenv(planVariable), kindNames, settle);
    }
    if (!Count(kind)) return false;
    LogInjectedFault(log, kindNames[kind], calls[kind], hit->what, name);
    return true;
  }

  // Counts a call of the kind; true when it is one that fails (hit and effect then say how).
  bool Count(int kind) {
    long number = ++calls[kind];
    hit = nullptr;
    effect = nullptr;
    for (int i = 0; i < count; ++i) {
      if (faults[i].kind == kind && faults[i].target == number) {
        hit = &faults[i];
        effect = &effects[i];
      }
    }
    return hit != nullptr;
  }
};
