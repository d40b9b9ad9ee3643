#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "control/output_type_marks.h"
#include "run/bin_range.h"
#include "run/pending_texts.h"

struct RunState;

// The bin length popup's row before any proposal: 6 seconds.
inline constexpr int kOpeningIntervalRow = 5;

// The bin length once a scan has ended: the row the scan last proposed, else current.
std::int64_t ProposedBinLength(const PendingSnapshot& pending, std::int64_t current);

// What the controls offer once a scan's thread has ended, at a bin length:
// both scroll bars span the scanned bins (no reading found: both on 0), and the output type
// popup offers the data types found, sorted.
struct ScanOffer {
  ScrollLimits limits;
  std::vector<std::string> types;  // sorted
  OutputTypeRows typeRows;         // the popup's rows and the row it selects
};

// Settles the run state after a scan as the controller does (no reading leaves the
// earliest second count at 0; the output types sorted) and returns the offer at binLength
// (at least 1).
ScanOffer SettleScanOffer(RunState& state, std::int64_t binLength);

// The types a save takes from the offer when none are chosen: the ones the popup marks.
std::vector<std::string> OfferedMarkedTypes(const ScanOffer& offer);
