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

TEST(ScanOffer, ProposalSetsTheBinLengthOnlyWhenMade) {
  PendingSnapshot pending;
  EXPECT_EQ(ProposedBinLength(pending, 6), 6);
  pending.IntervalPopupUpdateFlag = true;
  pending.IntervalPopupListIndex = IntervalRowOfLength(300);
  EXPECT_EQ(ProposedBinLength(pending, 6), 300);
  EXPECT_EQ(LengthOfIntervalRow(kOpeningIntervalRow), 6);
}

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
    state.UpdateInt = c.binLength;
    state.OutputTypes = c.found;
    const ScanOffer offer = SettleScanOffer(state);
    EXPECT_EQ(offer.limits.first, c.first);
    EXPECT_EQ(offer.limits.last, c.last);
    EXPECT_EQ(offer.types, c.sorted);
    EXPECT_EQ(state.OutputTypes, c.sorted);
    EXPECT_EQ(OfferedMarkedTypes(offer), c.marked);
    if (c.latest == 0) {
      EXPECT_EQ(state.EarliestAll.load(), 0);
    }
  }
}

TEST(SaveSettings, CopiesTheSettingsAndKeepsTheLastBinAtOrAfterTheFirst) {
  RunState state;
  ApplySaveSettings(state, {.binLength = 60,
                            .firstBin = 10,
                            .lastBin = 4,
                            .outputTypes = {"Pn", "Ct"},
                            .sum = false,
                            .channelFiles = true,
                            .dataTypeInFileName = false,
                            .col8AsDataType = false,
                            .preview = true});
  EXPECT_EQ(state.UpdateInt, 60);
  EXPECT_EQ(state.StartTime, 600);
  EXPECT_EQ(state.StopTime, 600);
  EXPECT_EQ(state.OutputTypes, (std::vector<std::string>{"Pn", "Ct"}));
  EXPECT_FALSE(state.ExtraSum);
  EXPECT_TRUE(state.ProduceChannelFilesFlag);
  EXPECT_FALSE(state.DataTypeInFileNameFlag);
  EXPECT_FALSE(state.WriteCol8AsDataTypeFlag);
  EXPECT_TRUE(state.PreviewFlag);

  SaveSettings plain;  // sums, no channel files, type in names and column 8, a save
  plain.binLength = 6;
  plain.firstBin = 2;
  plain.lastBin = 5;
  ApplySaveSettings(state, plain);
  EXPECT_EQ(state.StartTime, 12);
  EXPECT_EQ(state.StopTime, 30);
  EXPECT_TRUE(state.ExtraSum);
  EXPECT_FALSE(state.PreviewFlag);
}

TEST(SaveSettings, OnlyTheAverageRowAverages) {
  EXPECT_TRUE(ExtraRowSums("Sum into bin"));
  EXPECT_FALSE(ExtraRowSums("Average into bin"));
  EXPECT_FALSE(ExtraRowSums("  Average into bin"));
  EXPECT_TRUE(ExtraRowSums(""));
}

}  // namespace
