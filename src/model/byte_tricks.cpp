/*
 * Finds the first line end and counts a byte, running the active form's 16-byte tricks through
 * WithTricks and then finishing the short tail byte by byte.
 */
#include "model/byte_tricks.h"

namespace byte_tricks {

namespace {

template <typename Tricks>
std::size_t FindLineEndBy(const char* data, std::size_t size) {
  std::size_t i = 0;
  for (; i + 16 <= size; i += 16) {
    const std::uint32_t ends = Tricks::LineEndMask16(data + i);
    // The lowest set bit of the mask marks the first CR or LF in these 16 bytes.
    if (ends != 0) return i + static_cast<std::size_t>(LowestBit(ends));
  }
  for (; i < size; ++i) {
    if (data[i] == '\r' || data[i] == '\n') return i;
  }
  return size;
}

template <typename Tricks>
std::size_t CountByteBy(const char* data, std::size_t size, char c) {
  // For 37 bytes, two pieces (32 bytes) go to the form and the last 5 are counted here.
  const std::size_t whole = size / 16 * 16;
  std::size_t count = Tricks::CountByteIn16s(data, whole / 16, c);
  for (std::size_t i = whole; i < size; ++i) count += data[i] == c;
  return count;
}

}  // namespace

std::size_t FindLineEnd(const char* data, std::size_t size) {
  return WithTricks(ActiveForm(), [&](auto tricks) { return FindLineEndBy<decltype(tricks)>(data, size); });
}

std::size_t CountByte(const char* data, std::size_t size, char c) {
  return WithTricks(ActiveForm(), [&](auto tricks) { return CountByteBy<decltype(tricks)>(data, size, c); });
}

}  // namespace byte_tricks
