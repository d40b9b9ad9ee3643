#include "model/byte_tricks.h"

#include <atomic>

namespace byte_tricks {

namespace {

bool ProcessorHasWideForms() {
#if defined(ZFS_WIDE_BYTE_TRICKS)
  // The detection may run before the constructors that would otherwise set it up.
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
         __builtin_cpu_supports("avx512vbmi") && __builtin_cpu_supports("avx512vbmi2") &&
         __builtin_cpu_supports("popcnt") && __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2");
#else
  return false;
#endif
}

std::atomic<bool> wideForms{ProcessorHasWideForms()};

}  // namespace

bool WideForms() { return wideForms.load(std::memory_order_relaxed); }

NarrowFormsOnly::NarrowFormsOnly() { wideForms.store(false, std::memory_order_relaxed); }

NarrowFormsOnly::~NarrowFormsOnly() { wideForms.store(ProcessorHasWideForms(), std::memory_order_relaxed); }

std::size_t FindLineEnd(const char* data, std::size_t size) {
  std::size_t i = 0;
  for (; i + 16 <= size; i += 16) {
    const std::uint32_t ends = LineEndMask16(data + i);
    if (ends != 0) return i + static_cast<std::size_t>(LowestBit(ends));
  }
  for (; i < size; ++i) {
    if (data[i] == '\r' || data[i] == '\n') return i;
  }
  return size;
}

std::size_t CountByte(const char* data, std::size_t size, char c) {
  const std::size_t whole = size / 16 * 16;
  std::size_t count = CountByteIn16s(data, whole / 16, c);
  for (std::size_t i = whole; i < size; ++i) count += data[i] == c;
  return count;
}

}  // namespace byte_tricks
