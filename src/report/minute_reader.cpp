#include "report/minute_reader.h"

#include <memory>

#include "model/monitor_format.h"
#include "save/bin_tables.h"
#include "save/reading_assembler.h"
#include "save/save_context.h"

namespace {

constexpr std::int64_t kMinute = 60;

}  // namespace

// Each worker bins its own file's minutes in one of these, rewriting it at every reading: it
// is laid on cache lines of its own, since another worker's data on the same line would make
// each write take the line from the other core (with two workers this binner took four
// times its one-worker time).
class alignas(128) MinuteBinner {
 public:
  MinuteBinner(const MinuteRange& range, MinuteSink& sink, MinuteFindings& findings)
      : range_(range), sink_(sink), findings_(findings), minuteEnd_(range.firstEnd) {}

  // A reading goes into its minute, and the minutes before it are handed over.
  void Take(const TappedReading& reading) {
    findings_.repeatedLines += reading.repeatedLines;
    const std::int64_t seconds = reading.seconds;
    if (anyReading_ && seconds > previous_) {
      ++(seconds - previous_ <= kMinute ? findings_.nearGaps : findings_.farGaps);
    }
    if (!anyReading_ || seconds > previous_) previous_ = seconds;
    anyReading_ = true;
    const std::int64_t end = MinuteEndOf(seconds);
    if (end < minuteEnd_ || end > range_.lastEnd) return;
    EmitBefore(end);
    const std::int64_t* const values = reading.values->data() + kFirstChannelColumn;
    if (!sumHeld_) {
      // The minute's first reading: its sum is its values.
      for (int channel = 0; channel < kChannelCount; ++channel) sum_[channel] = values[channel];
      sumHeld_ = true;
      return;
    }
    for (int channel = 0; channel < kChannelCount; ++channel) {
      // Wrapping, as the save's sums wrap.
      sum_[channel] = static_cast<std::int64_t>(static_cast<std::uint64_t>(sum_[channel]) +
                                                static_cast<std::uint64_t>(values[channel]));
    }
  }

  // The minutes after the last reading are handed over.
  void Finish() { EmitBefore(range_.lastEnd + kMinute); }

 private:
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
  bool anyReading_ = false;
  std::int64_t previous_ = 0;
};

MinuteLines::MinuteLines(const MinuteRange& range, MinuteSink& sink, MinuteFindings& findings)
    : binner_(std::make_unique<MinuteBinner>(range, sink, findings)) {
  findings = MinuteFindings{};
}

MinuteLines::~MinuteLines() = default;

void MinuteLines::ReadingTaken(const TappedReading& reading) { binner_->Take(reading); }

void MinuteLines::Finish() { binner_->Finish(); }

std::int64_t MinuteEndOf(std::int64_t seconds) {
  std::int64_t minutes = seconds / kMinute;
  if (minutes * kMinute < seconds) ++minutes;
  return minutes * kMinute;
}

Status ReadMinutes(LineReader& reader, TypeKey type, const MinuteRange& range, const std::atomic<bool>& cancel,
                   MinuteSink& sink, MinuteFindings& findings) {
  MinuteLines minutes(range, sink, findings);
  SaveContext context;
  context.keys = {type};
  FileChosenLines lines(reader, context.keys);
  const auto tables = std::make_unique<BinTables>();
  SaveTally tally;
  if (Status read = TapEveryReading(lines, context, *tables, tally, minutes); !read.IsOk()) return read;
  if (reader.Cancelled() || cancel.load()) return Status::Ok();
  minutes.Finish();
  return Status::Ok();
}
