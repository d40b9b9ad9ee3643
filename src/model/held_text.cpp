/*
 * Answers whether a held text holds letters, and compares a held reading's date and time with a
 * line's, letting exact bytes decide where they can before calling SameSaveReadingTexts.
 */
#include "model/held_text.h"

#include "model/ascii_case.h"
#include "model/line_rules.h"

bool HeldText::HoldsLetters(std::string_view text) {
  // Times are digits and colons, bytes below 0x40 as no letter is: two words tell.
  constexpr std::uint64_t kTopTwoBits = 0xC0C0C0C0C0C0C0C0;
  // Two overlapping 8-byte loads cover every byte of 8 to 16; with no top bits set, all bytes are
  // below 0x40.
  if (text.size() >= 8 && text.size() <= 16 &&
      ((byte_tricks::Load8(text.data()) | byte_tricks::Load8(text.data() + text.size() - 8)) & kTopTwoBits) == 0) {
    return false;
  }
  for (const char c : text) {
    if (AsciiLower(c) >= 'a' && AsciiLower(c) <= 'z') return true;
  }
  return false;
}

bool SameHeldReadingTexts(const HeldText& date, const HeldText& time, std::string_view lineDate,
                          std::string_view lineTime) {
  const bool sameTime = time.Same(lineTime);
  if (sameTime && date.Same(lineDate)) return true;
  // A differing held time without letters ends the comparison here, without the call.
  if (!sameTime && !time.HasLetters()) return false;
  return SameSaveReadingTexts(date.View(), time.View(), lineDate, lineTime);
}
