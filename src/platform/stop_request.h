#pragma once

#include <atomic>

// A request from outside to stop the program: Ctrl-C at the terminal (SIGINT), or a request
// to end it (SIGTERM) from a script or the system.
enum class StopRequest { kNone, kInterrupt, kTerminate };

// While the guard lives, a stop request sets flag instead of ending the program, and the
// guard remembers which request came (a request to end wins over Ctrl-C: a script that
// asked the program to end learns so). Calls that wait are not restarted after a request,
// so a read that waits returns and its caller sees the flag. One guard at a time; flag
// must outlive it. On its end the program's earlier handling comes back.
// On Windows: SetConsoleCtrlHandler, Ctrl-C and Ctrl-Break being an interrupt and a closed
// console or a shutdown a request to end; no waiting read is broken there, so a pass sees
// the flag at its next step.
class StopRequestsToFlag {
 public:
  explicit StopRequestsToFlag(std::atomic<bool>& flag);
  ~StopRequestsToFlag();
  StopRequestsToFlag(const StopRequestsToFlag&) = delete;
  StopRequestsToFlag& operator=(const StopRequestsToFlag&) = delete;

  StopRequest Received() const;
};
