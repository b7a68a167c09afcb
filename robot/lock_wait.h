// The wait for the netmail folder's lock file: bounded, told in the log, and ended by SIGTERM
// or SIGINT, on every host. Each host tries its own lock once per step.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

// How long a run waits for the lock that another process holds, and how often it tries.
inline constexpr int64_t kLockWaitMilliseconds = 120 * 1000;
inline constexpr int kLockLookMilliseconds = 100;

// What tryOnce answers: 0 (taken), kLockHeld (another process holds it) or an errno value.
inline constexpr int kLockHeld = -1;
// Tries until the lock is taken (0), tryOnce fails (its error), the bound passes (ETIMEDOUT) or
// a stop signal came (EINTR); logs when it begins to wait and how the wait ended.
int WaitForTheLock(const std::string& lockFile, const std::function<int()>& tryOnce);
