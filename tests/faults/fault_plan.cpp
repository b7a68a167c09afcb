// Test builds only: reads the plan of QUORIN_FAULT for the fault injectors.
#include "fault_plan.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

int ReadFaultPlan(const char* plan, const char* const* kindNames, int kinds,
                  PlannedFault (&faults)[kMostFaults]) {
  int count = 0;
  if (plan == nullptr || *plan == '\0') return 0;
  // "<kind>:<N>:<what>", each word cut to what its buffer holds.
  char format[32];
  snprintf(format, sizeof format, "%%%d[a-z]:%%ld:%%%d[A-Za-z_]", kLongestFaultWhat - 1,
           kLongestFaultWhat - 1);
  for (const char* next = plan; next != nullptr; next = strchr(next, ',')) {
    if (*next == ',') ++next;
    if (count == kMostFaults) abort();
    PlannedFault& f = faults[count++];
    char kind[kLongestFaultWhat] = {};
    if (sscanf(next, format, kind, &f.target, f.what) != 3 || f.target < 1) abort();
    for (int k = 0; k < kinds; ++k) {
      if (strcmp(kind, kindNames[k]) == 0) f.kind = k;
    }
    if (f.kind < 0) abort();
  }
  return count;
}

void LogInjectedFault(const char* log, const char* kind, long call, const char* what,
                      const char* name) {
  if (log == nullptr) return;
  if (FILE* file = fopen(log, "ab")) {
    fprintf(file, "%s %ld %s %s\n", kind, call, what, name);
    fclose(file);
  }
}
