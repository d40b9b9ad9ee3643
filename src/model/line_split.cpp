#include "model/line_split.h"

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr std::size_t kSeparators = 41;

// Records the set bits of one block's mask as separator offsets; false past 41.
bool Record(std::uint64_t bits, std::size_t base, std::array<std::size_t, 41>& at, std::size_t& count) {
  while (bits != 0) {
    if (count == kSeparators) return false;
    at[count++] = base + static_cast<std::size_t>(__builtin_ctzll(bits));
    bits &= bits - 1;
  }
  return true;
}

}  // namespace

bool FindSeparators(std::string_view line, char separator, std::array<std::size_t, 41>& at) {
  const char* data = line.data();
  const std::size_t size = line.size();
  std::size_t count = 0;
  std::size_t i = 0;
#if defined(__SSE2__)
  const __m128i pattern = _mm_set1_epi8(separator);
  for (; i + 16 <= size; i += 16) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
    const auto bits = static_cast<std::uint64_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, pattern)));
    if (!Record(bits, i, at, count)) return false;
  }
#endif
  std::uint64_t bits = 0;
  for (std::size_t base = i; i < size; ++i) {
    if (data[i] == separator) bits |= std::uint64_t{1} << (i - base);
    if (i - base == 63 || i + 1 == size) {
      if (!Record(bits, base, at, count)) return false;
      bits = 0;
      base = i + 1;
    }
  }
  return count == kSeparators;
}
