// The step of the rhythm figures over a minute's channels: what it gives for counts whose
// 64-bit halves test differently, and the vector form against the portable form.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "analysis/channel_step.h"

namespace {

constexpr std::int32_t kSleepRun = 5;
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

using StepForm = bool (*)(std::int32_t, std::int32_t, const std::int64_t*, std::int64_t*, ChannelSteps&, EndedRuns&);

struct Form {
  const char* name;
  StepForm step;
};

std::vector<Form> Forms() {
  std::vector<Form> forms{{"portable", &channel_step::Portable}};
#if defined(ZFS_VECTOR_BYTE_TRICKS)
  forms.push_back({"vector", &channel_step::Vector});
#endif
  return forms;
}

// Every channel is quiet for a few minutes, then channel c counts kOddCounts[c % size]: a run
// ends for a count that is not 0 (long enough for sleep or not), and only a count above 0
// moves the last minute with a count.
TEST(ChannelStep, QuietRunsAndLastCountsFollowEachCountWhole) {
  struct Row {
    const char* name;
    std::int32_t quietMinutes;
    bool longEnough;
  };
  const Row rows[] = {
      {.name = "a run long enough for sleep", .quietMinutes = 6, .longEnough = true},
      {.name = "a run one minute short", .quietMinutes = kSleepRun - 1, .longEnough = false},
  };
  for (const Form& form : Forms()) {
    for (const Row& row : rows) {
      SCOPED_TRACE(testing::Message() << form.name << ", " << row.name);
      ChannelSteps steps;
      std::vector<std::int64_t> cells(kChannelCount, 0);
      EndedRuns ended{};
      std::int64_t counts[kChannelCount] = {};
      for (std::int32_t minute = 0; minute < row.quietMinutes; ++minute) {
        EXPECT_FALSE(form.step(minute, kSleepRun, counts, cells.data(), steps, ended));
      }
      for (int channel = 0; channel < kChannelCount; ++channel) {
        counts[channel] = kOddCounts[static_cast<std::size_t>(channel) % kOddCounts.size()];
      }
      const std::int32_t last = row.quietMinutes;
      EXPECT_EQ(form.step(last, kSleepRun, counts, cells.data(), steps, ended), row.longEnough);
      for (int channel = 0; channel < kChannelCount; ++channel) {
        SCOPED_TRACE(channel);
        const std::int64_t count = counts[channel];
        EXPECT_EQ(ended.length[channel], count != 0 && row.longEnough ? row.quietMinutes : 0);
        EXPECT_EQ(steps.runLength[channel], count == 0 ? row.quietMinutes + 1 : 0);
        EXPECT_EQ(steps.lastCount[channel], count > 0 ? last : ChannelSteps::kNoMinute);
        EXPECT_EQ(cells[static_cast<std::size_t>(channel)], count);
      }
    }
  }
}

TEST(ChannelStep, VectorFormGivesThePortableFormsSteps) {
#if !defined(ZFS_VECTOR_BYTE_TRICKS)
  GTEST_SKIP() << "the vector forms are switched off in this build";
#else
  std::mt19937_64 random(21);
  std::uniform_int_distribution<std::size_t> pick(0, kOddCounts.size() - 1);
  std::bernoulli_distribution quiet(0.6);
  ChannelSteps portableSteps;
  ChannelSteps vectorSteps;
  std::vector<std::int64_t> portableCells(kChannelCount, 0);
  std::vector<std::int64_t> vectorCells(kChannelCount, 0);
  for (std::int32_t minute = 0; minute < 5000; ++minute) {
    std::int64_t counts[kChannelCount];
    for (std::int64_t& count : counts) count = quiet(random) ? 0 : kOddCounts[pick(random)];
    EndedRuns portableEnded{};
    EndedRuns vectorEnded{};
    const bool portableAny = channel_step::Portable(minute, kSleepRun, counts, portableCells.data(), portableSteps,
                                                    portableEnded);
    const bool vectorAny = channel_step::Vector(minute, kSleepRun, counts, vectorCells.data(), vectorSteps,
                                                vectorEnded);
    ASSERT_EQ(vectorAny, portableAny) << "minute " << minute;
    for (int channel = 0; channel < kChannelCount; ++channel) {
      ASSERT_EQ(vectorEnded.length[channel], portableEnded.length[channel]) << "minute " << minute;
      ASSERT_EQ(vectorSteps.runLength[channel], portableSteps.runLength[channel]) << "minute " << minute;
      ASSERT_EQ(vectorSteps.lastCount[channel], portableSteps.lastCount[channel]) << "minute " << minute;
    }
    ASSERT_EQ(vectorCells, portableCells) << "minute " << minute;
  }
#endif
}

}  // namespace
