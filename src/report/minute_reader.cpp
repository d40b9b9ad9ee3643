#include "report/minute_reader.h"

#include <algorithm>
#include <memory>

#include "base/worker_data_alignment.h"
#include "model/monitor_format.h"
#include "save/bin_tables.h"
#include "save/reading_assembler.h"
#include "save/save_context.h"

namespace {

constexpr std::int64_t kMinute = 60;

}  // namespace

// Each worker bins its own file's minutes in one of these, rewriting it at every reading: it
// is laid on cache lines of its own (with two workers sharing a line this binner took four
// times its one-worker time).
class alignas(kWorkerDataAlignment) MinuteBinner {
 public:
  MinuteBinner(const MinuteRange& range, MinuteSink& sink, MinuteFindings& findings)
      : range_(range), sink_(sink), findings_(findings), minuteEnd_(range.firstEnd) {}

  // A reading goes into its minute, and the minutes before it are handed over.
  void Take(const TappedReading& reading) {
    findings_.repeatedLines += reading.repeatedLines;
    findings_.tubeLines += reading.tubeLines;
    if (reading.values == nullptr) return;  // tube lines alone
    ++findings_.steps.readings;
    const std::int64_t seconds = reading.seconds;
    if (anyReading_ && seconds > previous_) {
      ++steps_[static_cast<std::size_t>(std::min(seconds - previous_, kLongStep))];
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

  // The minutes after the last reading are handed over, and the steps counted.
  void Finish() {
    EmitBefore(range_.lastEnd + kMinute);
    ReadingSteps& counted = findings_.steps;
    std::int64_t near = 0;
    for (std::size_t step = 0; step <= static_cast<std::size_t>(kMinute); ++step) near += steps_[step];
    for (const std::int64_t count : steps_) counted.steps += count;
    counted.longSteps = counted.steps - near;
    std::int64_t below = 0;
    for (std::size_t step = 0; step < steps_.size() && counted.steps > 0; ++step) {
      below += steps_[step];
      if (2 * below >= counted.steps) {
        counted.medianStep = static_cast<std::int64_t>(step);
        break;
      }
    }
  }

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
  std::array<std::int64_t, kLongStep + 1> steps_{};  // steps by their seconds, the last one an hour or more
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
  context.monitorWideOnly = true;
  FileChosenLines lines(reader, context.keys);
  const auto tables = std::make_unique<BinTables>();
  SaveTally tally;
  if (Status read = TapEveryReading(lines, context, *tables, tally, minutes); !read.IsOk()) return read;
  if (reader.Cancelled() || cancel.load()) return Status::Ok();
  minutes.Finish();
  return Status::Ok();
}
