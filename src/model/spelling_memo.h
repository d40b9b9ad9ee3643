#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>

// The last few column 8 spellings a pass met, by their exact bytes, each with what the pass
// made of it: a file repeats a few spellings, so the type key of a spelling kept here need
// not be made again. Spellings longer than 8 bytes are never kept.
template <typename Value>
class SpellingMemo {
 public:
  static constexpr std::size_t kLongest = 8;

  // The value kept for column8 that accept takes; none when there is none.
  template <typename Accept>
  const Value* Find(std::string_view column8, Accept accept) const {
    if (column8.size() > kLongest) return nullptr;
    const std::uint64_t word = Word(column8);
    for (const Entry& known : entries_) {
      if (known.size == column8.size() && known.word == word && accept(known.value)) return &known.value;
    }
    return nullptr;
  }
  const Value* Find(std::string_view column8) const {
    return Find(column8, [](const Value&) { return true; });
  }

  // Keeps value for column8 in place of the oldest spelling kept.
  void Keep(std::string_view column8, Value value) {
    if (column8.size() > kLongest) return;
    entries_[next_] = {Word(column8), column8.size(), std::move(value)};
    next_ = (next_ + 1) % entries_.size();
  }

 private:
  // The bytes of a text of at most 8 bytes as one number, first byte lowest.
  static std::uint64_t Word(std::string_view text) {
    std::uint64_t word = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
      word |= static_cast<std::uint64_t>(static_cast<unsigned char>(text[i])) << (8 * i);
    }
    return word;
  }

  struct Entry {
    std::uint64_t word = 0;
    std::size_t size = kLongest + 1;  // no spelling has this size: the entry is empty
    Value value{};
  };
  std::array<Entry, 4> entries_{};
  std::size_t next_ = 0;
};
