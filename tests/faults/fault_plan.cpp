// Test builds only: reads a fault plan (the grammar is in fault_plan.h).
#include "fault_plan.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool IsWhatByte(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// Copies the run of bytes from text that take, at most size - 1 of them, into out; where the
// run ended, or nullptr when it is empty or longer than out holds.
const char* TakeWhile(const char* text, bool (*take)(char), char* out, size_t size) {
  size_t n = 0;
  while (take(text[n])) {
    if (n + 1 >= size) return nullptr;
    out[n] = text[n];
    ++n;
  }
  out[n] = '\0';
  return n == 0 ? nullptr : text + n;
}

// One "<kind>:<N>:<what>[@<path part>]" from next; where it ended, or nullptr.
const char* ReadFault(const char* next, const char* const* kindNames, int kinds,
                      PlannedFault& f) {
  char kind[kLongestFaultWhat];
  next = TakeWhile(next, [](char c) { return c >= 'a' && c <= 'z'; }, kind, sizeof kind);
  if (next == nullptr || *next++ != ':') return nullptr;
  for (int k = 0; k < kinds; ++k) {
    if (strcmp(kind, kindNames[k]) == 0) f.kind = k;
  }
  char number[12];
  next = TakeWhile(next, [](char c) { return c >= '0' && c <= '9'; }, number, sizeof number);
  if (f.kind < 0 || next == nullptr || *next++ != ':') return nullptr;
  f.target = strtol(number, nullptr, 10);
  next = TakeWhile(next, IsWhatByte, f.what, sizeof f.what);
  if (f.target < 1 || next == nullptr) return nullptr;
  if (*next == '@') {
    next = TakeWhile(next + 1, [](char c) { return c != ',' && c != '\0'; }, f.pathPart,
                     sizeof f.pathPart);
  }
  return next;
}

}  // namespace

void RefuseFaultPlan(const char* plan) {
  fprintf(stderr, "the fault plan '%s' does not read as one\n", plan);
  abort();
}

int ReadFaultPlan(const char* plan, const char* const* kindNames, int kinds,
                  PlannedFault (&faults)[kMostFaults]) {
  if (plan == nullptr || *plan == '\0') return 0;
  int count = 0;
  const char* next = plan;
  for (;;) {
    if (count == kMostFaults) RefuseFaultPlan(plan);
    next = ReadFault(next, kindNames, kinds, faults[count++]);
    if (next == nullptr || (*next != ',' && *next != '\0')) RefuseFaultPlan(plan);
    if (*next == '\0') return count;
    ++next;
  }
}

void LogInjectedFault(const char* log, const char* kind, long call, const char* what,
                      const char* name) {
  if (log == nullptr) return;
  if (FILE* file = fopen(log, "ab")) {
    fprintf(file, "%s %ld %s %s\n", kind, call, what, name);
    fclose(file);
  }
}
