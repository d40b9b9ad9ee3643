// The one mapping from how a pass ended to the batch program's exit status.
#include <gtest/gtest.h>

#include "cli/command.h"
#include "cli/pass_output.h"
#include "run/pass_end.h"

namespace {

// Each row gives a way a pass ended and the status the caller passes for a cancel. Only the
// cancelled rows expect that status back: 130 from kExitInterrupted and 143 from kExitTerminated.
TEST(ExitStatusOf, EachEndHasItsStatus) {
  const struct {
    const char* name;
    PassEnd end;
    // Status to report if the pass was cancelled. The complete and failed rows pass both kinds and
    // still expect 0 or 1.
    int cancelledStatus;
    int exitStatus;
  } cases[] = {
      {.name = "complete", .end = PassEnd::Complete(), .cancelledStatus = kExitInterrupted, .exitStatus = 0},
      {.name = "cancelled by Ctrl-C",
       .end = PassEnd::Cancelled(),
       .cancelledStatus = kExitInterrupted,
       .exitStatus = 130},
      {.name = "cancelled by SIGTERM",
       .end = PassEnd::Cancelled(),
       .cancelledStatus = kExitTerminated,
       .exitStatus = 143},
      {.name = "failed with a file",
       .end = PassEnd::Failed(Status::Error("cannot open", "/data/Monitor1.txt", "Permission denied")),
       .cancelledStatus = kExitInterrupted,
       .exitStatus = 1},
      {.name = "failed without a file",
       .end = PassEnd::Failed(Status::Error("no input folder")),
       .cancelledStatus = kExitTerminated,
       .exitStatus = 1},
      {.name = "a default end is a failure", .end = PassEnd{}, .cancelledStatus = kExitInterrupted, .exitStatus = 1},
  };
  // A default-built PassEnd is expected to map to 1, the same as a failure with or without a file.
  for (const auto& c : cases) {
    // Labels any failed expectation with the row's name, so a mismatch points at its case.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ExitStatusOf(c.end, c.cancelledStatus), c.exitStatus);
  }
}

}  // namespace
