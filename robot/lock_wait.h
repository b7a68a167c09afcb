// The wait for the netmail folder's lock file: bounded, told in the log, and ended by SIGTERM
// or SIGINT, on every host. Each host tries its own lock once per step.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

// How often a run tries the lock that another process holds.
inline constexpr int kLockLookMilliseconds = 100;

// What tryOnce answers: 0 (taken), kLockHeld (another process holds it) or an errno value.
inline constexpr int kLockHeld = -1;
// Tries until the lock is taken (0), tryOnce fails (its error), waitSeconds pass (ETIMEDOUT) or
// a stop signal came (EINTR); logs when it begins to wait and how the wait ended.
int WaitForTheLock(const std::string& lockFile, int waitSeconds,
                   const std::function<int()>& tryOnce);
