/*
 * Settles the run state after a scan into what the bin length popup, the scroll bars and the
 * output type popup offer.
 */
#include "control/scan_offer.h"

#include <algorithm>

#include "run/bin_lengths.h"
#include "run/run_state.h"

std::int64_t ProposedBinLength(const PendingSnapshot& pending, std::int64_t current) {
  // Without a pending proposal, or for a row whose length reads 0, the current length is kept.
  if (!pending.IntervalPopupUpdateFlag) return current;
  const std::int64_t proposed = LengthOfIntervalRow(static_cast<int>(pending.IntervalPopupListIndex));
  return proposed != 0 ? proposed : current;
}

ScanOffer SettleScanOffer(RunState& state, std::int64_t binLength) {
  // With no latest reading, the earliest count is cleared as well, so both scroll bars span 0 to
  // 0.
  if (state.LatestAll.load() == 0) state.EarliestAll.store(0);
  std::sort(state.OutputTypes.begin(), state.OutputTypes.end());
  ScanOffer offer;
  offer.limits = ComputeScrollLimits(state.EarliestAll.load(), state.LatestAll.load(), binLength);
  offer.types = state.OutputTypes;
  offer.typeRows = FillOutputTypeRows(offer.types);
  return offer;
}

std::vector<std::string> OfferedMarkedTypes(const ScanOffer& offer) { return CollectMarkedTypes(offer.typeRows.rows); }
