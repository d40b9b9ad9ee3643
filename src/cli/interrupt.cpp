#include "cli/interrupt.h"

#include <csignal>

namespace {

std::atomic<bool>* gFlag = nullptr;
volatile std::sig_atomic_t gInterrupted = 0;
void (*gPreviousHandler)(int) = SIG_DFL;

extern "C" void OnInterrupt(int) {
  gInterrupted = 1;
  if (gFlag != nullptr) {
    gFlag->store(true);
  }
}

static_assert(std::atomic<bool>::is_always_lock_free, "the flag is set from a signal handler");

}  // namespace

InterruptToFlag::InterruptToFlag(std::atomic<bool>& flag) {
  gFlag = &flag;
  gInterrupted = 0;
  gPreviousHandler = std::signal(SIGINT, OnInterrupt);
}

InterruptToFlag::~InterruptToFlag() {
  std::signal(SIGINT, gPreviousHandler);
  gFlag = nullptr;
}

bool InterruptToFlag::Interrupted() const { return gInterrupted != 0; }
