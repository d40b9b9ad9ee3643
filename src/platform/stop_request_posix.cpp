/*
 * Installs SIGINT and SIGTERM handlers that record the signal and set the caller's flag, and keeps
 * the earlier handlers to restore when the guard ends. The handler and Received share file-scope
 * state, which is why only one guard may live at a time.
 */
#include "platform/stop_request.h"

#include <csignal>

namespace {

std::atomic<bool>* gFlag = nullptr;
volatile std::sig_atomic_t gSignal = 0;
struct sigaction gPreviousInt {};
struct sigaction gPreviousTerm {};

extern "C" void OnStopSignal(int signal) {
  // Once SIGTERM is recorded, a later SIGINT cannot overwrite it, so Received still reports a
  // termination.
  if (gSignal != SIGTERM) gSignal = signal;
  if (gFlag != nullptr) {
    gFlag->store(true);
  }
}

static_assert(std::atomic<bool>::is_always_lock_free, "the flag is set from a signal handler");

}  // namespace

StopRequestsToFlag::StopRequestsToFlag(std::atomic<bool>& flag) {
  gFlag = &flag;
  gSignal = 0;
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a waiting system call returns EINTR
  sigaction(SIGINT, &action, &gPreviousInt);
  sigaction(SIGTERM, &action, &gPreviousTerm);
}

StopRequestsToFlag::~StopRequestsToFlag() {
  sigaction(SIGINT, &gPreviousInt, nullptr);
  sigaction(SIGTERM, &gPreviousTerm, nullptr);
  gFlag = nullptr;
}

StopRequest StopRequestsToFlag::Received() const {
  // gSignal is reset only in the constructor, so the answer covers every request since the guard
  // began.
  if (gSignal == SIGTERM) return StopRequest::kTerminate;
  return gSignal != 0 ? StopRequest::kInterrupt : StopRequest::kNone;
}
