#pragma once

#include <cstdint>
#include <limits>

namespace zfstest {

// splitmix64: small, fast and the same on every platform, so a seed always gives the same
// numbers: a test's random input repeats exactly, and so do the benchmarks' generated
// folders. Usable wherever the standard library asks for a random bit generator.
class Random {
 public:
  using result_type = std::uint64_t;

  explicit Random(std::uint64_t seed) : state_(seed) {}

  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  std::uint64_t operator()() { return Next(); }

  // A number from 0 to limit - 1, of limit's type; limit must be above 0.
  template <typename Count>
  Count Below(Count limit) {
    return static_cast<Count>(Next() % static_cast<std::uint64_t>(limit));
  }

  static constexpr result_type min() { return 0; }
  static constexpr result_type max() { return std::numeric_limits<result_type>::max(); }

 private:
  std::uint64_t state_;
};

}  // namespace zfstest
