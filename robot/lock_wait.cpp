// The bounded wait for the lock file, in steps of one try each.
#include "robot/lock_wait.h"

#include <cerrno>

#include "companion/log_line.h"
#include "robot/command_line.h"
#include "robot/robot_host.h"

// Polls tryOnce every kLockLookMilliseconds until it answers something other than kLockHeld, a
// stop signal is seen or the time is up. Each round tries first, so even a wait of 0 seconds makes
// one attempt.
int WaitForTheLock(const std::string& lockFile, int waitSeconds,
                   const std::function<int()>& tryOnce) {
  int64_t started = RobotClockMs();
  std::string seconds = std::to_string(waitSeconds) + (waitSeconds == 1 ? " second" : " seconds");
  bool waited = false;
  for (;;) {
    int error = tryOnce();
    std::string waitedFor = std::to_string((RobotClockMs() - started) / 1000) + " s";
    if (error == 0 && waited) {
      WriteLogLine(kRobotProgram, "took the lock file " + lockFile + " after " + waitedFor);
    }
    // Success and real errors leave here, before the signal and time checks, so a lock just taken
    // is never reported as EINTR or ETIMEDOUT.
    if (error != kLockHeld) return error;
    if (int signal = RobotStopAsked(); signal != 0) {
      WriteLogLine(kRobotProgram, "stopped by signal " + std::to_string(signal) +
                                      " while waiting for the lock file " + lockFile);
      return EINTR;
    }
    // The product is 64-bit: 120 seconds give 120000 ms.
    if (RobotClockMs() - started >= int64_t{waitSeconds} * 1000) {
      WriteLogLine(kRobotProgram, "gave up waiting for the lock file " + lockFile +
                                      ": another process still holds it after " + seconds);
      return ETIMEDOUT;
    }
    if (!waited) {
      WriteLogLine(kRobotProgram, "waiting for the lock file " + lockFile +
                                      ", which another process holds (at most " + seconds + ")");
    }
    waited = true;
    RobotPause(kLockLookMilliseconds);
  }
}
