#pragma once

// One minute's step of the rhythm figures over the 32 channels: each channel's counts go
// into the minute's cell, its quiet run (minutes with a count of 0 in a row) grows or ends,
// and its last minute with a count above 0 moves on. Counts of 0 come and go at random in
// active channels, so the step is made of masks rather than branches.
//
// Two of the forms of model/parse_forms.h: the portable one, always compiled, and where the
// build holds it the SSE2 one, which holds four channels' runs and minutes in one register
// (the wider forms use it). Both give the same results; the tests compare them.

#include <cstdint>

#include "model/monitor_format.h"
#include "model/parse_forms.h"

// What a collector keeps per channel between minutes. Minutes are counted from the first of
// the collector's range, which must hold fewer than 2^31 minutes.
struct ChannelSteps {
  alignas(16) std::int32_t runLength[kChannelCount] = {};  // quiet minutes right before the one in hand
  alignas(16) std::int32_t lastCount[kChannelCount];       // last minute with a count above 0, or kNoMinute
  static constexpr std::int32_t kNoMinute = -1;
  ChannelSteps() {
    for (std::int32_t& minute : lastCount) minute = kNoMinute;
  }
};

// The lengths of the runs that a minute ends and that are long enough for sleep (at least
// sleepRun minutes), per channel; 0 for the others.
struct EndedRuns {
  alignas(16) std::int32_t length[kChannelCount];
};

namespace channel_step {

// Steps the channels over minute (counted from the range's first) with its counts: adds
// them to cellCounts (wrapping, as the minutes' sums wrap), sets ended, and tells whether
// any run ended long enough for sleep.
bool Portable(std::int32_t minute, std::int32_t sleepRun, const std::int64_t* counts, std::int64_t* cellCounts,
              ChannelSteps& steps, EndedRuns& ended);
#if defined(ZFS_SSE2_FORMS)
bool Sse2(std::int32_t minute, std::int32_t sleepRun, const std::int64_t* counts, std::int64_t* cellCounts,
          ChannelSteps& steps, EndedRuns& ended);
#endif

}  // namespace channel_step

// The step by the active form.
inline bool StepChannels(std::int32_t minute, std::int32_t sleepRun, const std::int64_t* counts,
                         std::int64_t* cellCounts, ChannelSteps& steps, EndedRuns& ended) {
#if defined(ZFS_SSE2_FORMS)
  if (ActiveForm() != ParseForm::kPortable)
    return channel_step::Sse2(minute, sleepRun, counts, cellCounts, steps, ended);
#endif
  return channel_step::Portable(minute, sleepRun, counts, cellCounts, steps, ended);
}
