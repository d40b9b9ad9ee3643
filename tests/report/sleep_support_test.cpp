// When the readings support sleep by the five-minute rule, and what the page says when not.
#include <gtest/gtest.h>

#include <string>

#include "report/sleep_support.h"

namespace {

TEST(SleepSupport, NeedsNineInTenStepsOfAMinuteAndFiveMinutesInARow) {
  struct Case {
    const char* name;
    ReadingSteps steps;
    SleepSupport want;
  };
  // The rows sit on both edges of each rule: 1 long step in 10 passes but 2 in 11 (about 18%)
  // fails, and a longest stretch of 5 passes while 4 gives kNoStretch.
  const Case cases[] = {
      {.name = "no reading", .steps = {}, .want = SleepSupport::kNoReadings},
      {.name = "a single reading", .steps = {.readings = 1, .longestStretch = 1}, .want = SleepSupport::kOneReading},
      {.name = "every step a minute",
       .steps = {.readings = 100, .steps = 99, .medianStep = 60, .longestStretch = 99},
       .want = SleepSupport::kSupported},
      {.name = "one step in ten longer",
       .steps = {.readings = 11, .steps = 10, .longSteps = 1, .medianStep = 60, .longestStretch = 5},
       .want = SleepSupport::kSupported},
      {.name = "more than one in ten longer",
       .steps = {.readings = 12, .steps = 11, .longSteps = 2, .medianStep = 60, .longestStretch = 9},
       .want = SleepSupport::kStepsTooLong},
      {.name = "60, 60 and 120 s steps",
       .steps = {.readings = 301, .steps = 300, .longSteps = 100, .medianStep = 60, .longestStretch = 3},
       .want = SleepSupport::kStepsTooLong},
      {.name = "four minutes in a row at most",
       .steps = {.readings = 40, .steps = 39, .longSteps = 0, .medianStep = 30, .longestStretch = 4},
       .want = SleepSupport::kNoStretch},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(JudgeSleepSupport(row.steps), row.want);
    // Every verdict other than kSupported must come with a reason on the page, and a supported
    // monitor gets an empty text.
    EXPECT_EQ(SleepUnsupportedText(row.steps).empty(), row.want == SleepSupport::kSupported);
  }
}

TEST(SleepSupport, TextGivesTheSpacingMeasured) {
  // 100 long steps of 300 gives 33.3%, shown to one decimal, even though the median step is a full
  // minute.
  const ReadingSteps uneven{.readings = 301, .steps = 300, .longSteps = 100, .medianStep = 60, .longestStretch = 3};
  EXPECT_NE(SleepUnsupportedText(uneven).find(
                "33.3% of this monitor's 300 steps between readings are longer than a minute (median step 60 s)"),
            std::string::npos);
  // A median step equal to kLongStep is written as over an hour instead of a number of seconds.
  const ReadingSteps hourly{.readings = 3, .steps = 2, .longSteps = 2, .medianStep = kLongStep, .longestStretch = 1};
  EXPECT_NE(SleepUnsupportedText(hourly).find("(median step over an hour)"), std::string::npos);
  EXPECT_NE(SleepUnsupportedText({.readings = 1, .longestStretch = 1}).find("a single reading"), std::string::npos);
  // Steps of 10 s with none long pass the spacing rule, so the text names the four-minute run as
  // the reason.
  const ReadingSteps burst{.readings = 40, .steps = 39, .medianStep = 10, .longestStretch = 4};
  EXPECT_NE(SleepUnsupportedText(burst).find("longest run of minutes with readings is 4 minutes"), std::string::npos);
}

}  // namespace
