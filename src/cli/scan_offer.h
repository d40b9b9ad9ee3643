#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "control/pending_texts.h"
#include "control/scroll_rules.h"

struct RunState;

// The window's bin length before any proposal: its popup opens on 6 seconds.
inline constexpr std::int64_t kStartBinLength = 6;

// What the window offers once a scan's thread has ended: the bin length (the given one, else
// the scan's last proposal, else the length the popup opened with), the first and last bin
// at that length (no reading found: both 0), and the data types found, sorted as the
// controller sorts them.
struct ScanOffer {
  std::int64_t binLength = kStartBinLength;
  ScrollLimits limits;
  std::vector<std::string> types;
};

// pending is what the scan left in the pending texts; givenBinLength 0 means none given.
ScanOffer OfferAfterScan(const RunState& state, const PendingSnapshot& pending, std::int64_t givenBinLength);
