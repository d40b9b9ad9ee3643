#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "model/byte_tricks.h"

// A date or time text kept past its line without an allocation: recorders write short ones,
// which stay in place; a longer one goes to the heap.
class HeldText {
 public:
  void Assign(std::string_view text) {
    // A reading's date is most often the one held already.
    if (Same(text)) return;
    size_ = text.size();
    hasLetters_ = HoldsLetters(text);
    if (size_ <= kInPlace) {
      std::memcpy(inPlace_.data(), text.data(), size_);
    } else {
      longer_.assign(text);
    }
  }
  std::string_view View() const {
    return size_ <= kInPlace ? std::string_view(inPlace_.data(), size_) : std::string_view(longer_);
  }
  // Without letters, a text equals another ignoring letter case only when the bytes are equal.
  bool HasLetters() const { return hasLetters_; }
  // Whether text holds the same bytes.
  bool Same(std::string_view text) const { return byte_tricks::SameText(View(), text); }

 private:
  static constexpr std::size_t kInPlace = 32;
  static bool HoldsLetters(std::string_view text);
  std::array<char, kInPlace> inPlace_{};
  std::size_t size_ = 0;
  bool hasLetters_ = false;
  std::string longer_;
};

// SameSaveReadingTexts of a held reading's texts and a line's. The exact bytes nearly always
// decide, and cost no call: the same texts, or a time of digits that differs.
bool SameHeldReadingTexts(const HeldText& date, const HeldText& time, std::string_view lineDate,
                          std::string_view lineTime);
