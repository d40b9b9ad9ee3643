// The pure rules of a report: its columns, colours, time ticks and page texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "report/colour_scale.h"
#include "report/markup_text.h"
#include "report/report_layout.h"
#include "report/time_ticks.h"

namespace {

// Seconds in a day; the spans below are built from it.
constexpr std::int64_t kDay = 86400;
constexpr std::int64_t kNine = 762944400;  // 5 Mar 24 09:00:00

// One row of the layout table: a span measured from kNine, the requested bin length and reading
// spacing, and the bin, merge factor and column count the layout must choose.
struct LayoutCase {
  const char* name;
  std::int64_t span;  // seconds from kNine
  // A bin length of 0 leaves the choice to the layout; in every row here the chosen bin is then
  // never below the spacing.
  std::int64_t binLength;
  std::int64_t spacing;
  std::int64_t expectedBin;
  std::int64_t expectedPerCell;
  int expectedColumns;
};

// A column count is the bins over the span plus one, because the first column ends with the bin
// that holds the start. For example, two days at 180 s give 172800 / 180 + 1 = 961 columns. A year
// at 3600 s gives 8761 bins, merged 9 to a cell, so ceil(8761 / 9) = 974 columns. kNine is a whole
// multiple of 3600, so every start here already lies on a bin edge.
TEST(ReportLayout, ChoosesAFewHundredToAThousandColumns) {
  // The last two rows are edge cases: a zero span and a stop a day before the start both give a
  // single column.
  const LayoutCase cases[] = {
      {.name = "two days of minutes",
       .span = 2 * kDay,
       .binLength = 0,
       .spacing = 60,
       .expectedBin = 180,
       .expectedPerCell = 1,
       .expectedColumns = 961},
      {.name = "two days of 5 min readings",
       .span = 2 * kDay,
       .binLength = 0,
       .spacing = 300,
       .expectedBin = 300,
       .expectedPerCell = 1,
       .expectedColumns = 577},
      {.name = "an hour of seconds",
       .span = 3600,
       .binLength = 0,
       .spacing = 1,
       .expectedBin = 4,
       .expectedPerCell = 1,
       .expectedColumns = 901},
      {.name = "a short span stays at the spacing",
       .span = 600,
       .binLength = 0,
       .spacing = 60,
       .expectedBin = 60,
       .expectedPerCell = 1,
       .expectedColumns = 11},
      {.name = "a year merges hours",
       .span = 365 * kDay,
       .binLength = 0,
       .spacing = 60,
       .expectedBin = 3600,
       .expectedPerCell = 9,
       .expectedColumns = 974},
      {.name = "a given bin is kept and merged",
       .span = 2 * kDay,
       .binLength = 60,
       .spacing = 300,
       .expectedBin = 60,
       .expectedPerCell = 3,
       .expectedColumns = 961},
      {.name = "one bin",
       .span = 0,
       .binLength = 60,
       .spacing = 0,
       .expectedBin = 60,
       .expectedPerCell = 1,
       .expectedColumns = 1},
      {.name = "last before first",
       .span = -kDay,
       .binLength = 60,
       .spacing = 0,
       .expectedBin = 60,
       .expectedPerCell = 1,
       .expectedColumns = 1},
  };
  for (const LayoutCase& row : cases) {
    SCOPED_TRACE(row.name);
    const ReportLayout layout = ChooseReportLayout(kNine, kNine + row.span, row.binLength, row.spacing);
    EXPECT_EQ(layout.binLength, row.expectedBin);
    EXPECT_EQ(layout.binsPerCell, row.expectedPerCell);
    EXPECT_EQ(layout.columns, row.expectedColumns);
    EXPECT_LE(layout.columns, kMaxReportColumns);
    // The columns cover every bin once: the first ends with the first bin, the last with the last.
    EXPECT_EQ(layout.startTime % layout.binLength, 0);
    // ColumnOfBinEnd maps a bin's end time to its column. ColumnStart(0) lies one bin before
    // startTime because a column is named by the end of its bins.
    EXPECT_EQ(layout.ColumnOfBinEnd(layout.startTime), 0);
    EXPECT_EQ(layout.ColumnOfBinEnd(layout.stopTime), layout.columns - 1);
    EXPECT_EQ(layout.ColumnEnd(layout.columns - 1), layout.stopTime);
    EXPECT_EQ(layout.ColumnStart(0), layout.startTime - layout.binLength);
  }
}

// A time inside a bin names the bin that ends after it. So kNine + 1 rounds up to kNine + 60 and
// kNine + 119 to kNine + 120, which leaves two one-minute columns.
TEST(ReportLayout, TimesNameTheBinsThatHoldThem) {
  const ReportLayout layout = ChooseReportLayout(kNine + 1, kNine + 119, 60, 0);
  EXPECT_EQ(layout.startTime, kNine + 60);
  EXPECT_EQ(layout.stopTime, kNine + 120);
  EXPECT_EQ(layout.columns, 2);
}

TEST(ColourScale, LevelsRiseWithTheCountFromZeroToTheTop) {
  for (const std::int64_t maxCount : {1LL, 7LL, 250LL, 123456789LL}) {
    SCOPED_TRACE(maxCount);
    EXPECT_EQ(ActivityLevel(0, maxCount), 0);
    EXPECT_EQ(ActivityLevel(-3, maxCount), 0);
    EXPECT_GE(ActivityLevel(1, maxCount), 1);  // any count stands apart from none
    EXPECT_EQ(ActivityLevel(maxCount, maxCount), kActivityLevels - 1);
    int previous = 0;
    // The step grows by a third of the count (1, 2, 3, 5, 7, 10, 14 …). Every small count is
    // tried, and the loop stays short even at 123456789.
    for (std::int64_t count = 1; count <= maxCount; count += 1 + count / 3) {
      const int level = ActivityLevel(count, maxCount);
      EXPECT_GE(level, previous);
      // ActivityLevelFloor is the lowest count a level can hold, so no count may sit below the
      // floor of its own level.
      EXPECT_GE(count, ActivityLevelFloor(level, maxCount));
      previous = level;
    }
    for (int level = 1; level < kActivityLevels; ++level) {
      const std::int64_t floor = ActivityLevelFloor(level, maxCount);
      if (ActivityLevel(floor, maxCount) != level) continue;  // a level no count reaches
      // Just below a floor that is reached, the level must drop, which pins each floor exactly.
      EXPECT_LT(ActivityLevel(floor - 1, maxCount), level);
    }
  }
}

// The page finds a cell's level from the floors of the levels; it must be the level the
// logarithm gives, at every floor and on both sides of it.
TEST(ColourScale, ScaleOfAPageGivesTheLevelOfEveryCount) {
  // A zero top and a top of 1 << 50 check the page's scale where it is degenerate and where it is
  // very large.
  for (const std::int64_t maxCount : {0LL, 1LL, 2LL, 7LL, 15LL, 16LL, 250LL, 65535LL, 123456789LL, 1LL << 50}) {
    SCOPED_TRACE(maxCount);
    const ActivityScale scale(maxCount);
    // Negative counts, counts just around the top, and twice the top plus 9 must map the same way
    // through both routes.
    std::vector<std::int64_t> counts = {-5, 0, 1, 2, 3, maxCount - 1, maxCount, maxCount + 1, maxCount * 2 + 9};
    for (int level = 0; level < kActivityLevels; ++level) {
      const std::int64_t floor = ActivityLevelFloor(level, maxCount);
      // Each floor and its two neighbours catch an off-by-one in the page's lookup.
      counts.insert(counts.end(), {floor - 1, floor, floor + 1});
    }
    // Every count up to 5000 is tried; the cap keeps the largest tops fast.
    for (std::int64_t count = 1; count <= std::min<std::int64_t>(maxCount, 5000); ++count) counts.push_back(count);
    for (const std::int64_t count : counts) {
      SCOPED_TRACE(count);
      EXPECT_EQ(scale.Level(count), ActivityLevel(count, maxCount));
    }
  }
}

TEST(ColourScale, ColoursRunFromViridisDarkToYellow) {
  EXPECT_EQ(ActivityLevelColour(0), "#440154");
  EXPECT_EQ(ActivityLevelColour(kActivityLevels - 1), "#fde725");
  std::vector<std::string> colours;
  for (int level = 0; level < kActivityLevels; ++level) colours.push_back(ActivityLevelColour(level));
  // After sorting, std::unique returns the end unchanged only if no two levels share a colour.
  std::sort(colours.begin(), colours.end());
  EXPECT_EQ(std::unique(colours.begin(), colours.end()), colours.end());
}

// One row of tick expectations: a time range and the ticks expected for it under the limit of 9
// passed below.
struct TickCase {
  const char* name;
  std::int64_t from;
  std::int64_t to;
  std::vector<std::int64_t> expected;
};

// Two days from midnight give 48 / 6 + 1 = 9 ticks, one every 6 hours. A range shorter than a
// minute falls back to its two ends. Negative times round the same way: from -125, the first whole
// minute is -120.
TEST(TimeTicks, FallOnRoundTimes) {
  const TickCase cases[] = {
      {.name = "five minutes: every minute",
       .from = kNine - 30,
       .to = kNine + 300,
       .expected = {kNine, kNine + 60, kNine + 120, kNine + 180, kNine + 240, kNine + 300}},
      {.name = "two days: every 6 hours from midnight",
       .from = kNine - 9 * 3600,
       .to = kNine - 9 * 3600 + 2 * kDay,
       .expected = {kNine - 9 * 3600, kNine - 3 * 3600, kNine + 3 * 3600, kNine + 9 * 3600, kNine + 15 * 3600,
                    kNine + 21 * 3600, kNine + 27 * 3600, kNine + 33 * 3600, kNine + 39 * 3600}},
      {.name = "under a minute: the ends", .from = kNine + 1, .to = kNine + 30, .expected = {kNine + 1, kNine + 30}},
      {.name = "before 2000", .from = -125, .to = 0, .expected = {-120, -60, 0}},
  };
  for (const TickCase& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(ChooseTimeTicks(row.from, row.to, 9), row.expected);
  }
}

struct MarkupCase {
  const char* name;
  std::string text;
  std::string expected;
};

TEST(MarkupText, KeepsTextAndUtf8AndReplacesTheRest) {
  // Each invalid byte becomes its own U+FFFD reference: the overlong pair gives two and the
  // three-byte surrogate three. Tab and newline pass through, while other control bytes, NUL
  // included, are replaced. The NUL case is built with an explicit length of 4, since a plain
  // literal would end at it.
  const MarkupCase cases[] = {
      {.name = "plain", .text = "Monitor 7 Ct", .expected = "Monitor 7 Ct"},
      {.name = "markup characters", .text = "<a href=\"x\">&'", .expected = "&lt;a href=&quot;x&quot;&gt;&amp;&#39;"},
      {.name = "UTF-8 kept",
       .text = "Ma\xc3\xb1"
               "ana \xe2\x82\xac \xf0\x9f\x90\x81",
       .expected = "Ma\xc3\xb1"
                   "ana \xe2\x82\xac \xf0\x9f\x90\x81"},
      {.name = "stray bytes",
       .text = "a\xff"
               "b\xc3",
       .expected = "a&#xFFFD;b&#xFFFD;"},
      {.name = "overlong and surrogate",
       .text = "\xc0\xaf\xed\xa0\x80",
       .expected = "&#xFFFD;&#xFFFD;&#xFFFD;&#xFFFD;&#xFFFD;"},
      {.name = "control characters",
       .text = std::string("a\x01\x00z", 4) + "\t\n",
       .expected = "a&#xFFFD;&#xFFFD;z\t\n"},
  };
  // SCOPED_TRACE puts the row's name on any failure inside the loop.
  for (const MarkupCase& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(MarkupText(row.text), row.expected);
  }
}

}  // namespace
