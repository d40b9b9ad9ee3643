// What both front ends offer after a scan and copy when a save starts.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "control/save_settings.h"
#include "control/scan_offer.h"
#include "run/bin_lengths.h"
#include "run/run_state.h"

namespace {

// The fallback length passed in is used unless a proposal was made by setting
// IntervalPopupUpdateFlag. Then the length of the chosen popup row is used, here 300 s.
TEST(ScanOffer, ProposalSetsTheBinLengthOnlyWhenMade) {
  PendingSnapshot pending;
  EXPECT_EQ(ProposedBinLength(pending, 6), 6);
  pending.IntervalPopupUpdateFlag = true;
  pending.IntervalPopupListIndex = IntervalRowOfLength(300);
  EXPECT_EQ(ProposedBinLength(pending, 6), 300);
  EXPECT_EQ(LengthOfIntervalRow(kOpeningIntervalRow), 6);
}

// The scan's earliest and latest times, in seconds, become first and last bin numbers. At 60 s
// bins, 3601 gives 61 and 7200 gives 120; at 6 s bins, 100 gives 17 for both. A latest of 0 means
// no reading: both bars go to 0 and EarliestAll is reset. The types are sorted, also in the state.
// Only a single type is marked, and with none found, Ct is marked.
TEST(ScanOffer, SpansTheScannedBinsAndMarksWhatTheTypePopupMarks) {
  const struct {
    const char* name;
    std::int64_t earliest, latest, binLength;
    std::vector<std::string> found;
    std::int64_t first, last;
    std::vector<std::string> sorted, marked;
  } cases[] = {
      {.name = "several types: sorted, none marked",
       .earliest = 3601,
       .latest = 7200,
       .binLength = 60,
       .found = {"Pn", "Ct tube", "Ct"},
       .first = 61,
       .last = 120,
       .sorted = {"Ct", "Ct tube", "Pn"},
       .marked = {}},
      {.name = "one type: marked",
       .earliest = 100,
       .latest = 100,
       .binLength = 6,
       .found = {"TA"},
       .first = 17,
       .last = 17,
       .sorted = {"TA"},
       .marked = {"TA"}},
      {.name = "no reading: both bars on 0, Ct marked",
       .earliest = 5000,
       .latest = 0,
       .binLength = 6,
       .found = {},
       .first = 0,
       .last = 0,
       .sorted = {},
       .marked = {"Ct"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RunState state;
    state.EarliestAll = c.earliest;
    state.LatestAll = c.latest;
    state.OutputTypes = c.found;
    const ScanOffer offer = SettleScanOffer(state, c.binLength);
    EXPECT_EQ(offer.limits.first, c.first);
    EXPECT_EQ(offer.limits.last, c.last);
    EXPECT_EQ(offer.types, c.sorted);
    // SettleScanOffer writes the sorted list back into the state, not only into the offer.
    EXPECT_EQ(state.OutputTypes, c.sorted);
    EXPECT_EQ(OfferedMarkedTypes(offer), c.marked);
    if (c.latest == 0) {
      EXPECT_EQ(state.EarliestAll.load(), 0);
    }
  }
}

// startTime = firstBin × binLength, 10 × 60 = 600. A lastBin of 4 before the first is raised to
// 10, so stopTime is also 600 and there is one bin. The second plan gives 2 × 6 = 12, 5 × 6 = 30
// and 5 − 2 + 1 = 4 bins.
TEST(SaveSettings, PlanTheSaveAndKeepTheLastBinAtOrAfterTheFirst) {
  const SavePlan plan = PlanSave({.binLength = 60,
                                  .firstBin = 10,
                                  .lastBin = 4,
                                  .outputTypes = {"Pn", "Ct"},
                                  .sum = false,
                                  .channelFiles = true,
                                  .dataTypeInFileName = false,
                                  .col8AsDataType = false,
                                  .preview = true},
                                 "in", {3, 7}, 2);
  EXPECT_EQ(plan.bins.binLength, 60);
  EXPECT_EQ(plan.bins.startTime, 600);
  EXPECT_EQ(plan.bins.stopTime, 600);
  // Channel files take the first type alone.
  EXPECT_EQ(plan.context.mode, OutputMode::Channel);
  EXPECT_EQ(plan.context.types, (std::vector<std::string>{"Pn"}));
  EXPECT_EQ(plan.writer.types, plan.context.types);
  EXPECT_EQ(plan.context.binCount, 1);
  EXPECT_FALSE(plan.extraSum);
  EXPECT_FALSE(plan.typeInFileName);
  EXPECT_FALSE(plan.writer.typeInColumn8);
  EXPECT_TRUE(plan.preview);
  EXPECT_EQ(plan.inputFolder, "in");
  EXPECT_EQ(plan.monitors.min, 3);
  EXPECT_EQ(plan.monitors.max, 7);
  EXPECT_EQ(plan.workerCount, 2);

  SaveSettings plain;  // sums, no channel files, type in names and column 8, a save
  plain.binLength = 6;
  plain.firstBin = 2;
  plain.lastBin = 5;
  // The worker count is left out, unlike the first call, which passed 2.
  const SavePlan planned = PlanSave(plain, "in", {1, 1});
  EXPECT_EQ(planned.bins.startTime, 12);
  EXPECT_EQ(planned.bins.stopTime, 30);
  EXPECT_EQ(planned.context.binCount, 4);
  EXPECT_EQ(planned.writer.startTime, 12);
  EXPECT_EQ(planned.writer.updateInt, 6);
  EXPECT_EQ(planned.context.types, (std::vector<std::string>{"Ct"}));
  EXPECT_TRUE(planned.extraSum);
  EXPECT_TRUE(planned.writer.typeInColumn8);
  EXPECT_FALSE(planned.preview);
}

// Only the exact text "Average into bin" turns summing off. Leading spaces or an empty text still
// sum.
TEST(SaveSettings, OnlyTheAverageRowAverages) {
  EXPECT_TRUE(ExtraRowSums("Sum into bin"));
  EXPECT_FALSE(ExtraRowSums("Average into bin"));
  EXPECT_FALSE(ExtraRowSums("  Average into bin"));
  EXPECT_TRUE(ExtraRowSums(""));
}

}  // namespace
