#include "model/line_split.h"

#include <bit>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Bit i set when byte i of the 16 bytes at p is the separator.
std::uint64_t Mask16(const char* p, char separator) {
#if defined(__SSE2__)
  const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  return static_cast<std::uint64_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, _mm_set1_epi8(separator))));
#else
  std::uint64_t bits = 0;
  for (int i = 0; i < 16; ++i) bits |= std::uint64_t{p[i] == separator} << i;
  return bits;
#endif
}

// Separator bits of the up to 64 bytes of the line from base on. A last piece shorter than
// 16 bytes is read as the line's last 16 bytes, shifted: the line holds at least 16.
std::uint64_t BlockMask(const char* data, std::size_t size, std::size_t base, char separator) {
  std::uint64_t bits = 0;
  for (std::size_t piece = 0; piece < 64 && base + piece < size; piece += 16) {
    const std::size_t at = base + piece;
    const std::uint64_t found = at + 16 <= size ? Mask16(data + at, separator)
                                                : Mask16(data + size - 16, separator) >> (at + 16 - size);
    bits |= found << piece;
  }
  return bits;
}

// Set bits of a mask. std::popcount would be a library call on the baseline x86-64 target.
int CountBits(std::uint64_t bits) {
  bits -= (bits >> 1) & 0x5555555555555555ULL;
  bits = (bits & 0x3333333333333333ULL) + ((bits >> 2) & 0x3333333333333333ULL);
  bits = (bits + (bits >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
  return static_cast<int>((bits * 0x0101010101010101ULL) >> 56);
}

// Writes the offsets of the set bits from out on. Eight per step, so the loop ends after a
// few steps instead of taking a hard-to-predict branch per separator; the entries of the
// last step past the final bit get scratch values.
void WriteOffsets(std::uint64_t bits, int count, std::size_t base, std::size_t* out) {
  for (int written = 0; written < count; written += 8) {
    for (int k = 0; k < 8; ++k) {
      out[written + k] = base + static_cast<std::size_t>(std::countr_zero(bits));
      bits &= bits - 1;
    }
  }
}

}  // namespace

bool FindSeparators(std::string_view line, char separator, SeparatorOffsets& at) {
  const std::size_t size = line.size();
  if (size < kLineSeparators) return false;  // too short to hold 41 separators
  std::size_t count = 0;
  for (std::size_t base = 0; base < size; base += 64) {
    const std::uint64_t bits = BlockMask(line.data(), size, base, separator);
    const int found = CountBits(bits);
    if (count + static_cast<std::size_t>(found) > kLineSeparators) return false;
    WriteOffsets(bits, found, base, at.data() + count);
    count += static_cast<std::size_t>(found);
  }
  return count == kLineSeparators;
}
