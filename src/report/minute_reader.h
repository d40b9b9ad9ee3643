#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

#include "base/status.h"
#include "model/data_type.h"
#include "model/line_reader.h"
#include "model/monitor_format.h"
#include "model/monitor_line.h"
#include "report/sleep_support.h"
#include "save/chosen_lines.h"
#include "save/reading_tap.h"

using ChannelCounts = std::array<std::int64_t, kChannelCount>;

// The one-minute bins a report's rhythm figures are made of: minute k is the bin that ends
// at second count firstEnd + 60k and takes the readings after its start up to and
// including its end, as a save's 60 s bins do. firstEnd and lastEnd are multiples of 60.
struct MinuteRange {
  std::int64_t firstEnd = 0;
  std::int64_t lastEnd = 0;
};

// Receives every minute of the range once, in time order.
class MinuteSink {
 public:
  virtual ~MinuteSink() = default;
  // counts: the summed channel counts of the minute's readings; null for a minute without one.
  virtual void Minute(std::int64_t minuteEnd, const ChannelCounts* counts) = 0;
};

// What the reading of one file found besides its minutes.
// The steps are counted between the readings of the whole file, forward in time; their
// median is made when the minutes are finished.
struct MinuteFindings {
  // Lines of the type that repeat the date and time texts of the one before, whatever their tube.
  std::int64_t repeatedLines = 0;
  std::int64_t tubeLines = 0;  // lines of the type left unread as tube lines (column 7 above 0)
  // The readings of the type and their spacing, as the sleep rule reads them (the longest
  // stretch of minutes with readings is the rhythm collector's to count, left 0 here).
  ReadingSteps steps;
};

class MinuteBinner;

// Bins the readings of one type into the minutes of a range as they come, by the rules of
// ReadMinutes below, for a reading assembly that serves other work too (the save's bin loop,
// through its tap). range, sink and findings must outlive it.
class MinuteLines final : public ReadingTap {
 public:
  MinuteLines(const MinuteRange& range, MinuteSink& sink, MinuteFindings& findings);
  ~MinuteLines() override;
  MinuteLines(const MinuteLines&) = delete;
  MinuteLines& operator=(const MinuteLines&) = delete;

  void ReadingTaken(const TappedReading& reading) override;
  // Hands over the minutes up to the range's end; once, after the file's last reading, and
  // not after a cancel.
  void Finish();

 private:
  std::unique_ptr<MinuteBinner> binner_;
};

// Reads a monitor file once and hands the minutes of range to sink. Lines are taken as the
// save takes them: valid lines of the given type only; consecutive ones with the same date
// and time texts are one reading, whose values are those of its last line (a line with the
// same date and time texts as the one before it counts as repeated; tube lines are left unread). A reading at or before
// the start of the minute in hand (time going back) is left out, as the save's bin loop leaves it out. Stops quietly
// when cancel is seen (the minutes after it are not handed over); fails when the file cannot be read.
Status ReadMinutes(LineReader& reader, TypeKey type, const MinuteRange& range, const std::atomic<bool>& cancel,
                   MinuteSink& sink, MinuteFindings& findings);

// The minute end at or after a second count: the end of the minute that holds it.
std::int64_t MinuteEndOf(std::int64_t seconds);
