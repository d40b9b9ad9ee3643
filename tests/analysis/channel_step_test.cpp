// The step of the rhythm figures over a minute's channels: what it gives for counts whose
// 64-bit halves test differently, by each parse form, and the SSE2 form against the portable form.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "analysis/channel_step.h"
#include "model/parse_forms.h"
#include "support/each_parse_form.h"

namespace {

// The sleep run handed to every step: six quiet minutes count as long enough for sleep here, four
// do not.
constexpr std::int32_t kSleepRun = 5;
// kInt64Min has a zero low half, and kInt64Max a low half of all ones, which as a 32-bit value
// reads -1.
constexpr std::int64_t kInt64Min = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kInt64Max = std::numeric_limits<std::int64_t>::max();

// Counts whose low or high 32 bits alone are 0 or look negative.
const std::vector<std::int64_t> kOddCounts = {0,
                                              1,
                                              -1,
                                              kInt64Min,
                                              kInt64Max,
                                              std::int64_t{1} << 32,
                                              -(std::int64_t{1} << 32),
                                              0xFFFFFFFF,
                                              0x80000000,
                                              std::int64_t{0x80000000} << 32,
                                              99,
                                              7};

class ChannelStepByForm : public zfstest::EachParseForm {};
// Runs each TEST_P below once per entry of kParseForms, each run named by ParseFormTestName.
INSTANTIATE_TEST_SUITE_P(Forms, ChannelStepByForm, testing::ValuesIn(kParseForms), zfstest::ParseFormTestName);

// Every channel is quiet for a few minutes, then channel c counts kOddCounts[c % size]: a run
// ends for a count that is not 0 (long enough for sleep or not), and only a count above 0
// moves the last minute with a count.
TEST_P(ChannelStepByForm, QuietRunsAndLastCountsFollowEachCountWhole) {
  struct Row {
    const char* name;
    std::int32_t quietMinutes;
    bool longEnough;
  };
  const Row rows[] = {
      {.name = "a run long enough for sleep", .quietMinutes = 6, .longEnough = true},
      {.name = "a run one minute short", .quietMinutes = kSleepRun - 1, .longEnough = false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ChannelSteps steps;
    std::vector<std::int64_t> cells(kChannelCount, 0);
    EndedRuns ended{};
    std::int64_t counts[kChannelCount] = {};
    // No run ends while every count is 0, so each quiet minute must report false.
    for (std::int32_t minute = 0; minute < row.quietMinutes; ++minute) {
      EXPECT_FALSE(StepChannels(minute, kSleepRun, counts, cells.data(), steps, ended));
    }
    for (int channel = 0; channel < kChannelCount; ++channel) {
      // kOddCounts has 12 entries and starts with 0, so every channel whose number is a multiple
      // of 12 stays quiet. kInt64Min, -1 and the other negative entries are nonzero counts below
      // 0.
      counts[channel] = kOddCounts[static_cast<std::size_t>(channel) % kOddCounts.size()];
    }
    const std::int32_t last = row.quietMinutes;
    EXPECT_EQ(StepChannels(last, kSleepRun, counts, cells.data(), steps, ended), row.longEnough);
    for (int channel = 0; channel < kChannelCount; ++channel) {
      SCOPED_TRACE(channel);
      const std::int64_t count = counts[channel];
      // A nonzero count, negative or not, ends the run, and its length is reported only for a run
      // long enough. A count of 0 extends the run to quietMinutes + 1, and only a count above 0
      // records the minute. With 6 quiet minutes, a count of -1 gives length 6, runLength 0 and
      // kNoMinute.
      EXPECT_EQ(ended.length[channel], count != 0 && row.longEnough ? row.quietMinutes : 0);
      EXPECT_EQ(steps.runLength[channel], count == 0 ? row.quietMinutes + 1 : 0);
      EXPECT_EQ(steps.lastCount[channel], count > 0 ? last : ChannelSteps::kNoMinute);
      EXPECT_EQ(cells[static_cast<std::size_t>(channel)], count);
    }
  }
}

TEST(ChannelStep, Sse2FormGivesThePortableFormsSteps) {
#if !defined(ZFS_SSE2_FORMS)
  GTEST_SKIP() << "sse2: " << ParseFormMissing(ParseForm::kSse2);
#else
  // The fixed seed keeps the 5000 minutes the same on every run.
  std::mt19937_64 random(21);
  std::uniform_int_distribution<std::size_t> pick(0, kOddCounts.size() - 1);
  // With a 0.6 chance of a quiet channel, five quiet minutes in a row come up about 8% of the time
  // (0.6^5), so long runs also end.
  std::bernoulli_distribution quiet(0.6);
  ChannelSteps portableSteps;
  ChannelSteps sse2Steps;
  std::vector<std::int64_t> portableCells(kChannelCount, 0);
  std::vector<std::int64_t> sse2Cells(kChannelCount, 0);
  // Each form keeps its own steps and cells across all minutes, so a difference at any minute
  // carries forward; ASSERT stops at the first minute that differs.
  for (std::int32_t minute = 0; minute < 5000; ++minute) {
    std::int64_t counts[kChannelCount];
    for (std::int64_t& count : counts) count = quiet(random) ? 0 : kOddCounts[pick(random)];
    // Ended runs start zeroed each minute, so each comparison sees only what that minute's step
    // wrote.
    EndedRuns portableEnded{};
    EndedRuns sse2Ended{};
    const bool portableAny = channel_step::Portable(minute, kSleepRun, counts, portableCells.data(), portableSteps,
                                                    portableEnded);
    const bool sse2Any = channel_step::Sse2(minute, kSleepRun, counts, sse2Cells.data(), sse2Steps, sse2Ended);
    ASSERT_EQ(sse2Any, portableAny) << "minute " << minute;
    for (int channel = 0; channel < kChannelCount; ++channel) {
      ASSERT_EQ(sse2Ended.length[channel], portableEnded.length[channel]) << "minute " << minute;
      ASSERT_EQ(sse2Steps.runLength[channel], portableSteps.runLength[channel]) << "minute " << minute;
      ASSERT_EQ(sse2Steps.lastCount[channel], portableSteps.lastCount[channel]) << "minute " << minute;
    }
    ASSERT_EQ(sse2Cells, portableCells) << "minute " << minute;
  }
#endif
}

}  // namespace
