#include "model/byte_tricks.h"

namespace byte_tricks {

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
  std::size_t count = 0;
  std::size_t i = 0;
  for (; i + 16 <= size; i += 16) count += static_cast<std::size_t>(CountBits(ByteMask16(data + i, c)));
  for (; i < size; ++i) count += data[i] == c;
  return count;
}

}  // namespace byte_tricks
