/*
 * Reads which stop request the signal guard saw and maps it to a cancelled pass's exit status:
 * SIGTERM gives 143, and any other request gives 130.
 */
#include "cli/interrupt.h"

#include "cli/command.h"

InterruptToFlag::InterruptToFlag(std::atomic<bool>& flag) : requests_(flag) {}

bool InterruptToFlag::Interrupted() const { return requests_.Received() != StopRequest::kNone; }

int InterruptToFlag::CancelledExitStatus() const {
  return requests_.Received() == StopRequest::kTerminate ? kExitTerminated : kExitInterrupted;
}
