// A stop request from outside sets the cancel flag instead of ending the program, and the
// request to end wins over Ctrl-C.
#include "platform/stop_request.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <vector>

namespace {

TEST(StopRequestsToFlag, SetsTheFlagAndTellsWhichRequestCame) {
  struct Row {
    const char* name;
    std::vector<int> signals;
    StopRequest received;
  };
  const Row rows[] = {
      {.name = "none", .signals = {}, .received = StopRequest::kNone},
      {.name = "Ctrl-C", .signals = {SIGINT}, .received = StopRequest::kInterrupt},
      {.name = "end", .signals = {SIGTERM}, .received = StopRequest::kTerminate},
      {.name = "end, then Ctrl-C", .signals = {SIGTERM, SIGINT}, .received = StopRequest::kTerminate},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::atomic<bool> flag{false};
    const StopRequestsToFlag guard(flag);
    for (const int signal : row.signals) std::raise(signal);
    EXPECT_EQ(flag.load(), !row.signals.empty());
    EXPECT_EQ(guard.Received(), row.received);
  }
}

}  // namespace
