#include "report/minute_reader.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "model/held_text.h"
#include "model/line_rules.h"
#include "model/monitor_format.h"
#include "model/time_texts.h"

namespace {

constexpr std::int64_t kMinute = 60;

}  // namespace

class MinuteBinner {
 public:
  MinuteBinner(const MinuteRange& range, MinuteSink& sink, MinuteFindings& findings)
      : range_(range), sink_(sink), findings_(findings), minuteEnd_(range.firstEnd) {}

  // A valid line of the type: a new reading, or one more line of the reading in hand. The
  // time of a new reading is converted from its texts once.
  void Take(const SaveLine& line, DateMemo& memo) {
    const std::int64_t tube = line.values[kTubeColumn];
    if (staged_ && SameHeldReadingTexts(date_, time_, line.dateText, line.timeText)) {
      // Lines of several tubes share a time stamp by design; the same tube again is a repeat.
      if (tube == tube_) ++findings_.repeatedLines;
    } else {
      // A time the bin range cannot show makes the line invalid, as in the save.
      const std::int64_t seconds = ChosenLineSeconds(line, memo);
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

Status MinuteLines::ReadRest(ChosenLines& lines) {
  SaveLine line;
  int place = 0;
  std::int64_t ignored = 0;
  while (lines.Next(line, place, ignored)) ChosenLine(line, place);
  const LineReader& reader = lines.Reader();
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
  const std::vector<TypeKey> keys{type};
  FileChosenLines chosen(reader, keys);
  const Status read = lines.ReadRest(chosen);
  if (!read.IsOk()) return read;
  if (reader.Cancelled() || cancel.load()) return Status::Ok();
  lines.Finish();
  return Status::Ok();
}
