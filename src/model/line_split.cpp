#include "model/line_split.h"

#include "model/byte_tricks.h"

namespace {

// Separator bits of the up to 64 bytes of the line from base on. A last piece shorter than
// 16 bytes is read as the line's last 16 bytes, shifted: the line holds at least 16.
std::uint64_t BlockMask(const char* data, std::size_t size, std::size_t base, char separator) {
  std::uint64_t bits = 0;
  for (std::size_t piece = 0; piece < 64 && base + piece < size; piece += 16) {
    const std::size_t at = base + piece;
    const std::uint64_t found = at + 16 <= size ? byte_tricks::ByteMask16(data + at, separator)
                                                : byte_tricks::ByteMask16(data + size - 16, separator) >> (at + 16 - size);
    bits |= found << piece;
  }
  return bits;
}

// Writes the offsets of the set bits from out on. Eight per step, so the loop ends after a
// few steps instead of taking a hard-to-predict branch per separator; the entries of the
// last step past the final bit get scratch values. The top bit, set for the count only,
// spares the count its case of an empty word (where it would be 64).
void WriteOffsets(std::uint64_t bits, int count, std::size_t base, std::size_t* out) {
  constexpr std::uint64_t kTop = std::uint64_t{1} << 63;
  for (int written = 0; written < count; written += 8) {
#pragma GCC unroll 8
    for (int k = 0; k < 8; ++k) {
      out[written + k] = base + static_cast<std::size_t>(byte_tricks::LowestBit(bits | kTop));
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
    const int found = byte_tricks::CountBits(bits);
    if (count + static_cast<std::size_t>(found) > kLineSeparators) return false;
    WriteOffsets(bits, found, base, at.data() + count);
    count += static_cast<std::size_t>(found);
  }
  return count == kLineSeparators;
}
