#include "model/line_split.h"

#include <algorithm>

#include "model/byte_tricks.h"

namespace {

// Separator bits of the up to 64 bytes of the line from base on. A last piece shorter than
// 16 bytes is read as the line's last 16 bytes, shifted: the line holds at least 16.
std::uint64_t BlockMask(const char* data, std::size_t size, std::size_t base, char separator) {
  std::uint64_t bits = 0;
  for (std::size_t piece = 0; piece < 64 && base + piece < size; piece += 16) {
    const std::size_t at = base + piece;
    const std::uint64_t found = at + 16 <= size
                                    ? byte_tricks::ByteMask16(data + at, separator)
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

bool FindSeparators(std::string_view line, char separator, SeparatorOffsets& at, std::size_t wanted) {
  const std::size_t size = line.size();
  if (size < kLineSeparators) return false;  // too short to hold 41 separators
  std::size_t count = 0;
  for (std::size_t base = 0; base < size; base += 64) {
    const std::uint64_t bits = BlockMask(line.data(), size, base, separator);
    const int found = byte_tricks::CountBits(bits);
    if (count + static_cast<std::size_t>(found) > kLineSeparators) return false;
    if (count < wanted) WriteOffsets(bits, std::min(found, static_cast<int>(wanted - count)), base, at.data() + count);
    count += static_cast<std::size_t>(found);
  }
  return count == kLineSeparators;
}

bool PlainDigitFieldsFrom(std::string_view line, std::size_t from, char separator) {
  const std::size_t size = line.size();
  if (from >= size || size < 16) return false;
  const char* const data = line.data();
  std::uint32_t afterSeparator = 1;  // a separator at from would end an empty field
  for (std::size_t at = from; at < size; at += 16) {
    // A last piece shorter than 16 bytes is read as the line's last 16 bytes, shifted.
    const std::size_t count = std::min<std::size_t>(16, size - at);
    const char* const piece = at + 16 <= size ? data + at : data + size - 16;
    const unsigned shift = static_cast<unsigned>(16 - count);
    const std::uint32_t separators = byte_tricks::ByteMask16(piece, separator) >> shift;
    const std::uint32_t digits = byte_tricks::DigitMask16(piece) >> shift;
    const std::uint32_t inPiece = (std::uint32_t{1} << count) - 1;
    if ((~(separators | digits) & inPiece) != 0) return false;                   // some other byte
    if ((separators & ((separators << 1) | afterSeparator)) != 0) return false;  // an empty field
    afterSeparator = (separators >> (count - 1)) & 1;
  }
  return afterSeparator == 0;  // a separator at the end would leave the last field empty
}
