#include "cli/interrupt.h"

#include <csignal>

#include "cli/command.h"

namespace {

std::atomic<bool>* gFlag = nullptr;
volatile std::sig_atomic_t gSignal = 0;
struct sigaction gPreviousInt {};
struct sigaction gPreviousTerm {};

extern "C" void OnInterrupt(int signal) {
  // SIGTERM wins over SIGINT: a script that asked the program to end gets its status.
  if (gSignal != SIGTERM) gSignal = signal;
  if (gFlag != nullptr) {
    gFlag->store(true);
  }
}

static_assert(std::atomic<bool>::is_always_lock_free, "the flag is set from a signal handler");

}  // namespace

InterruptToFlag::InterruptToFlag(std::atomic<bool>& flag) {
  gFlag = &flag;
  gSignal = 0;
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a waiting system call returns EINTR
  sigaction(SIGINT, &action, &gPreviousInt);
  sigaction(SIGTERM, &action, &gPreviousTerm);
}

InterruptToFlag::~InterruptToFlag() {
  sigaction(SIGINT, &gPreviousInt, nullptr);
  sigaction(SIGTERM, &gPreviousTerm, nullptr);
  gFlag = nullptr;
}

int InterruptToFlag::CancelledExitStatus() const { return gSignal == SIGTERM ? kExitTerminated : kExitInterrupted; }
