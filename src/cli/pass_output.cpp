#include "cli/pass_output.h"

#include "control/run_state.h"

PendingSnapshot PrintPendingLog(RunState& state, std::ostream& out) {
  PendingSnapshot taken = state.Pending.Take();
  out << taken.WriteLogString;
  out.flush();
  return taken;
}
