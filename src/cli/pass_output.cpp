#include "cli/pass_output.h"

#include "run/run_state.h"

PendingSnapshot PrintPendingLog(RunState& state, std::ostream& out) {
  PendingSnapshot taken = state.Pending.Take();
  out << taken.WriteLogString;
  out.flush();
  return taken;
}

void PrintFailure(const Status& status, std::ostream& err) {
  if (status.IsOk()) return;
  err << "zupfilescan-cli: " << status.ToString() << "\n";
}
