/*
 * Reads the run state's earliest and latest reading and its output types, together with the
 * pending popup index, and turns them into scroll limits at the chosen bin length. It only reads
 * the state, so it is meant to run after the scan's thread has ended.
 */
#include "cli/scan_offer.h"

#include <algorithm>

#include "control/bin_lengths.h"
#include "control/run_state.h"

ScanOffer OfferAfterScan(const RunState& state, const PendingSnapshot& pending, std::int64_t givenBinLength) {
  ScanOffer offer;
  if (givenBinLength != 0) {
    offer.binLength = givenBinLength;
  } else if (pending.IntervalPopupUpdateFlag) {
    offer.binLength = LengthOfIntervalRow(static_cast<int>(pending.IntervalPopupListIndex));
  }
  // A scan that found no reading leaves the bars on position 0, as the controller does.
  const std::int64_t latest = state.LatestAll.load();
  const std::int64_t earliest = latest == 0 ? 0 : state.EarliestAll.load();
  offer.limits = ComputeScrollLimits(earliest, latest, offer.binLength);
  offer.types = state.OutputTypes;
  std::sort(offer.types.begin(), offer.types.end());
  return offer;
}
