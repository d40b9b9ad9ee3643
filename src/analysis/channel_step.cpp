/*
 * Carries out one minute's step for all channels in two forms that give the same results: a scalar
 * loop over each channel, and, where SSE2 forms are built, a loop that takes four channels per
 * pass. Both add the counts into cellCounts, write each channel's ended run length into ended, and
 * update runLength and lastCount in place. The same ChannelSteps must therefore be passed minute
 * after minute, in order. The result is true when any ended length is nonzero.
 */
#include "analysis/channel_step.h"

#if defined(ZFS_SSE2_FORMS)
#include <emmintrin.h>
#endif

namespace channel_step {

bool Portable(std::int32_t minute, std::int32_t sleepRun, const std::int64_t* counts, std::int64_t* cellCounts,
              ChannelSteps& steps, EndedRuns& ended) {
  std::int32_t any = 0;
  for (int channel = 0; channel < kChannelCount; ++channel) {
    const std::int64_t count = counts[channel];
    const std::int32_t run = steps.runLength[channel];
    // All ones when the count is 0, which lets the run grow and keeps any run from ending; 0 for
    // any other count.
    const std::int32_t quiet = count == 0 ? -1 : 0;
    const std::int32_t longRun = run >= sleepRun ? -1 : 0;
    // A run ends only on a nonzero count after at least sleepRun quiet minutes. With sleepRun 3,
    // run 4 and count 5 this gives 4; with count 0 it gives 0 and the run grows to 5.
    ended.length[channel] = run & longRun & ~quiet;
    any |= ended.length[channel];
    // Wrapping, as the minutes' sums wrap.
    cellCounts[channel] = static_cast<std::int64_t>(static_cast<std::uint64_t>(cellCounts[channel]) +
                                                    static_cast<std::uint64_t>(count));
    steps.runLength[channel] = (run + 1) & quiet;
    // A negative count ends a run but leaves lastCount where it was.
    if (count > 0) steps.lastCount[channel] = minute;
  }
  return any != 0;
}

#if defined(ZFS_SSE2_FORMS)
// Four channels a step: their counts lie in two registers of two 64-bit lanes; their low and
// high halves are gathered into one register each, so that a count's tests (0, below 0) and
// its channel's run and last minute take 32-bit lanes, four at once.
bool Sse2(std::int32_t minute, std::int32_t sleepRun, const std::int64_t* counts, std::int64_t* cellCounts,
          ChannelSteps& steps, EndedRuns& ended) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i one = _mm_set1_epi32(1);
  // The test run > sleepRun - 1 in signed 32-bit lanes gives the portable run >= sleepRun.
  const __m128i shortest = _mm_set1_epi32(sleepRun - 1);
  const __m128i thisMinute = _mm_set1_epi32(minute);
  const auto load = [](const void* p) { return _mm_loadu_si128(static_cast<const __m128i*>(p)); };
  const auto store = [](void* p, __m128i value) { _mm_storeu_si128(static_cast<__m128i*>(p), value); };
  __m128i any = zero;
  for (int channel = 0; channel < kChannelCount; channel += 4) {
    const __m128i first = load(counts + channel);
    const __m128i second = load(counts + channel + 2);
    store(cellCounts + channel, _mm_add_epi64(load(cellCounts + channel), first));
    store(cellCounts + channel + 2, _mm_add_epi64(load(cellCounts + channel + 2), second));
    const __m128 firstWords = _mm_castsi128_ps(first);
    const __m128 secondWords = _mm_castsi128_ps(second);
    // Selector 2,0,2,0 picks the low 32-bit word of each of the four counts in channel order;
    // 3,1,3,1 on the next line picks the high words.
    const __m128i low = _mm_castps_si128(_mm_shuffle_ps(firstWords, secondWords, _MM_SHUFFLE(2, 0, 2, 0)));
    const __m128i high = _mm_castps_si128(_mm_shuffle_ps(firstWords, secondWords, _MM_SHUFFLE(3, 1, 3, 1)));
    // A 64-bit count is 0 only when both of its halves are.
    const __m128i quiet = _mm_cmpeq_epi32(_mm_or_si128(low, high), zero);
    // The high word's sign bit marks a negative count, so the old lastCount is kept for counts of
    // 0 or below, matching the portable count > 0 test.
    const __m128i notPositive = _mm_or_si128(quiet, _mm_srai_epi32(high, 31));
    const __m128i run = load(steps.runLength + channel);
    const __m128i ends = _mm_andnot_si128(quiet, _mm_and_si128(run, _mm_cmpgt_epi32(run, shortest)));
    store(ended.length + channel, ends);
    any = _mm_or_si128(any, ends);
    store(steps.runLength + channel, _mm_and_si128(_mm_add_epi32(run, one), quiet));
    const __m128i last = load(steps.lastCount + channel);
    store(steps.lastCount + channel,
          _mm_or_si128(_mm_and_si128(notPositive, last), _mm_andnot_si128(notPositive, thisMinute)));
  }
  // The byte mask is 0xFFFF only when every lane of any is 0.
  return _mm_movemask_epi8(_mm_cmpeq_epi32(any, zero)) != 0xFFFF;
}
#endif

}  // namespace channel_step
