#include "report/minute_reader.h"

#include <array>
#include <cstring>
#include <string>
#include <string_view>

#include "model/ascii_case.h"
#include "model/line_rules.h"
#include "model/monitor_format.h"
#include "model/time_texts.h"

namespace {

constexpr std::int64_t kMinute = 60;

// A date or time text kept past its line without an allocation: recorders write short ones,
// which stay in place; a longer one goes to the heap.
class HeldText {
 public:
  void Assign(std::string_view text) {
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
  // Whether text holds the same bytes; a short text is compared in two overlapping words,
  // which holds in either byte order.
  bool Same(std::string_view text) const {
    if (text.size() != size_) return false;
    if (size_ < 8 || size_ > 16) return View() == text;
    return Word(inPlace_.data()) == Word(text.data()) &&
           Word(inPlace_.data() + size_ - 8) == Word(text.data() + size_ - 8);
  }

 private:
  static constexpr std::size_t kInPlace = 32;
  static bool HoldsLetters(std::string_view text) {
    // Times are digits and colons, bytes below 0x40 as no letter is: two words tell.
    constexpr std::uint64_t kTopTwoBits = 0xC0C0C0C0C0C0C0C0;
    if (text.size() >= 8 && text.size() <= 16 &&
        ((Word(text.data()) | Word(text.data() + text.size() - 8)) & kTopTwoBits) == 0) {
      return false;
    }
    for (const char c : text) {
      if (AsciiLower(c) >= 'a' && AsciiLower(c) <= 'z') return true;
    }
    return false;
  }
  static std::uint64_t Word(const char* at) {
    std::uint64_t word;
    std::memcpy(&word, at, sizeof word);
    return word;
  }
  std::array<char, kInPlace> inPlace_{};
  std::size_t size_ = 0;
  bool hasLetters_ = false;
  std::string longer_;
};

}  // namespace

class MinuteBinner {
 public:
  MinuteBinner(const MinuteRange& range, MinuteSink& sink, MinuteFindings& findings)
      : range_(range), sink_(sink), findings_(findings), minuteEnd_(range.firstEnd) {}

  // A valid line of the type: a new reading, or one more line of the reading in hand. The
  // time of a new reading is converted from its texts once.
  void Take(const SaveLine& line, DateMemo& memo) {
    const std::int64_t tube = line.values[kTubeColumn];
    if (staged_ && SameReading(line)) {
      // Lines of several tubes share a time stamp by design; the same tube again is a repeat.
      if (tube == tube_) ++findings_.repeatedLines;
    } else {
      // A time the bin range cannot show makes the line invalid, as in the save.
      const std::int64_t seconds = LineSeconds(memo, line.dateText, line.timeText);
      if (!IsShowableSeconds(seconds)) return;
      Flush();
      staged_ = true;
      seconds_ = seconds;
      date_.Assign(line.dateText);
      time_.Assign(line.timeText);
    }
    tube_ = tube;
    // Value by value: the line's values were stored so just now, and loads of the same width
    // take them straight from those stores, where a block copy's wider loads wait for them.
    for (int channel = 0; channel < kChannelCount; ++channel)
      values_[channel] = line.values[kFirstChannelColumn + channel];
  }

  // Whether a line has the texts of the reading in hand. The exact bytes nearly always
  // decide, and cost no call: the same texts, or a time of digits that differs.
  bool SameReading(const SaveLine& line) const {
    const bool sameTime = time_.Same(line.timeText);
    if (sameTime && date_.Same(line.dateText)) return true;
    if (!sameTime && !time_.HasLetters()) return false;
    return SameSaveReadingTexts(date_.View(), time_.View(), line.dateText, line.timeText);
  }

  // The reading in hand goes into its minute, and the minutes after the last are handed over.
  void Finish() {
    Flush();
    EmitBefore(range_.lastEnd + kMinute);
  }

 private:
  void Flush() {
    if (!staged_) return;
    staged_ = false;
    if (anyReading_ && seconds_ > previous_) {
      ++(seconds_ - previous_ <= kMinute ? findings_.nearGaps : findings_.farGaps);
    }
    if (!anyReading_ || seconds_ > previous_) previous_ = seconds_;
    anyReading_ = true;
    const std::int64_t end = MinuteEndOf(seconds_);
    if (end < minuteEnd_ || end > range_.lastEnd) return;
    EmitBefore(end);
    if (!sumHeld_) {
      // The minute's first reading: its sum is its values.
      sum_ = values_;
      sumHeld_ = true;
      return;
    }
    for (int channel = 0; channel < kChannelCount; ++channel) {
      // Wrapping, as the save's sums wrap.
      sum_[channel] = static_cast<std::int64_t>(static_cast<std::uint64_t>(sum_[channel]) +
                                                static_cast<std::uint64_t>(values_[channel]));
    }
  }

  // Hands over the minutes that end before end. sum_ is read only while sumHeld_.
  void EmitBefore(std::int64_t end) {
    if (sumHeld_ && minuteEnd_ < end && minuteEnd_ <= range_.lastEnd) {
      sink_.Minute(minuteEnd_, &sum_);
      sumHeld_ = false;
      minuteEnd_ += kMinute;
    }
    for (; minuteEnd_ < end && minuteEnd_ <= range_.lastEnd; minuteEnd_ += kMinute) sink_.Minute(minuteEnd_, nullptr);
  }

  const MinuteRange& range_;
  MinuteSink& sink_;
  MinuteFindings& findings_;
  std::int64_t minuteEnd_;
  ChannelCounts sum_{};
  bool sumHeld_ = false;
  bool staged_ = false;
  std::int64_t seconds_ = 0;
  HeldText date_;
  HeldText time_;
  std::int64_t tube_ = 0;  // of the line before
  ChannelCounts values_{};
  bool anyReading_ = false;
  std::int64_t previous_ = 0;
};

MinuteLines::MinuteLines(const MinuteRange& range, MinuteSink& sink, MinuteFindings& findings)
    : binner_(std::make_unique<MinuteBinner>(range, sink, findings)) {
  findings = MinuteFindings{};
}

MinuteLines::~MinuteLines() = default;

void MinuteLines::ChosenLine(const SaveLine& line, int place) {
  if (place == 0) binner_->Take(line, memo_);
}

Status MinuteLines::ReadRest(LineReader& reader, TypeKey type) {
  SaveLine line;
  std::string_view text;
  while (reader.ReadLine(text)) {
    if (reader.LineUnfinished()) continue;
    // Column 8 as the save reads it: "0" stands for "Ct".
    if (ParseSaveLine(text, line) && TypeKeyOfLine(line.typeText) == type) binner_->Take(line, memo_);
  }
  return reader.Failed() ? reader.ReadError() : Status::Ok();
}

void MinuteLines::Finish() { binner_->Finish(); }

std::int64_t MinuteEndOf(std::int64_t seconds) {
  std::int64_t minutes = seconds / kMinute;
  if (minutes * kMinute < seconds) ++minutes;
  return minutes * kMinute;
}

Status ReadMinutes(LineReader& reader, TypeKey type, const MinuteRange& range, const std::atomic<bool>& cancel,
                   MinuteSink& sink, MinuteFindings& findings) {
  MinuteLines lines(range, sink, findings);
  const Status read = lines.ReadRest(reader, type);
  if (!read.IsOk()) return read;
  if (reader.Cancelled() || cancel.load()) return Status::Ok();
  lines.Finish();
  return Status::Ok();
}
