// The minute reader against a plain reference: random streams of lines, with repeated and
// letter-case variants of time stamps, monitor-wide and tube lines, other spellings of the same second, long texts,
// time going back and readings outside the range, give the same minutes and findings both ways.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/line_rules.h"
#include "model/monitor_format.h"
#include "model/monitor_line.h"
#include "model/time_texts.h"
#include "report/minute_reader.h"
#include "save/bin_tables.h"
#include "save/chosen_lines.h"
#include "save/reading_assembler.h"
#include "save/save_context.h"
#include "save/save_line_parse.h"
#include "support/random.h"

namespace {

constexpr std::int64_t kMinute = 60;
constexpr std::int64_t kJan1 = 757382400;  // 1 Jan 24 00:00:00

// One line as the tap hands it over; the texts are owned here.
struct TestLine {
  std::string date;
  std::string time;
  std::int64_t tube = 0;
  ChannelCounts counts{};
};

using Minutes = std::vector<std::optional<ChannelCounts>>;

struct Outcome {
  Minutes minutes;
  MinuteFindings findings;
};

ChannelCounts WrappingSum(const ChannelCounts& a, const ChannelCounts& b) {
  ChannelCounts sum{};
  for (int channel = 0; channel < kChannelCount; ++channel) {
    sum[channel] = static_cast<std::int64_t>(static_cast<std::uint64_t>(a[channel]) +
                                             static_cast<std::uint64_t>(b[channel]));
  }
  return sum;
}

// Readings first, then their gaps, then their minutes, each in the plainest way.
Outcome PlainMinutes(const std::vector<TestLine>& lines, const MinuteRange& range) {
  struct Reading {
    std::int64_t seconds;
    ChannelCounts counts;
  };
  Outcome outcome;
  std::vector<Reading> readings;
  DateMemo memo;
  // The time stamps, each a reading when it holds a monitor-wide line: the last one's counts.
  struct Stamp {
    std::int64_t seconds;
    std::optional<ChannelCounts> counts;
  };
  std::vector<Stamp> stamps;
  const TestLine* held = nullptr;  // the first line of the time stamp in hand
  for (const TestLine& line : lines) {
    if (held != nullptr && SameSaveReadingTexts(held->date, held->time, line.date, line.time)) {
      ++outcome.findings.repeatedLines;
    } else {
      const std::int64_t seconds = LineSeconds(memo, line.date, line.time);
      if (!IsShowableSeconds(seconds)) continue;  // the line is left out as a whole
      held = &line;
      stamps.push_back({seconds, std::nullopt});
    }
    if (line.tube > 0) {
      ++outcome.findings.tubeLines;
    } else {
      stamps.back().counts = line.counts;
    }
  }
  for (const Stamp& stamp : stamps) {
    if (stamp.counts) readings.push_back({stamp.seconds, *stamp.counts});
  }
  outcome.findings.steps.readings = static_cast<std::int64_t>(readings.size());

  std::optional<std::int64_t> latest;
  std::vector<std::int64_t> steps;
  for (const Reading& reading : readings) {
    if (latest && reading.seconds > *latest) {
      ++outcome.findings.steps.steps;
      if (reading.seconds - *latest > kMinute) ++outcome.findings.steps.longSteps;
      steps.push_back(std::min(reading.seconds - *latest, kLongStep));
    }
    if (!latest || reading.seconds > *latest) latest = reading.seconds;
  }
  std::sort(steps.begin(), steps.end());
  if (!steps.empty()) outcome.findings.steps.medianStep = steps[(steps.size() - 1) / 2];

  std::map<std::int64_t, ChannelCounts> sums;
  std::int64_t inHand = range.firstEnd;
  for (const Reading& reading : readings) {
    const std::int64_t end = MinuteEndOf(reading.seconds);
    if (end < inHand || end > range.lastEnd) continue;
    inHand = end;
    const auto found = sums.find(end);
    sums[end] = found == sums.end() ? reading.counts : WrappingSum(found->second, reading.counts);
  }
  for (std::int64_t end = range.firstEnd; end <= range.lastEnd; end += kMinute) {
    const auto found = sums.find(end);
    outcome.minutes.push_back(found == sums.end() ? std::nullopt : std::optional<ChannelCounts>(found->second));
  }
  return outcome;
}

// The test's lines as chosen lines of the type, one after another; the texts are owned here.
class TestChosenLines final : public ChosenLines {
 public:
  explicit TestChosenLines(const std::vector<TestLine>& lines) : lines_(lines) {}
  bool Next(SaveLine& line, int& place, std::int64_t&) override {
    if (next_ == lines_.size()) return false;
    const TestLine& test = lines_[next_++];
    // The lines' views live until the next line, so each points into a copy of its own.
    copy_ = test;
    line = SaveLine{};
    line.dateText = copy_.date;
    line.timeText = copy_.time;
    line.typeText = "Ct";
    line.values[kTubeColumn] = copy_.tube;
    for (int channel = 0; channel < kChannelCount; ++channel) {
      line.values[kFirstChannelColumn + channel] = copy_.counts[channel];
    }
    place = 0;
    return true;
  }
  const LineReader& Reader() const override { return reader_; }

 private:
  const std::vector<TestLine>& lines_;
  std::size_t next_ = 0;
  TestLine copy_;
  LineReader reader_;  // never opened: it neither fails nor sees a cancel
};

Outcome ReaderMinutes(const std::vector<TestLine>& lines, const MinuteRange& range) {
  struct Recorder final : MinuteSink {
    explicit Recorder(std::int64_t firstEnd) : next(firstEnd) {}
    void Minute(std::int64_t minuteEnd, const ChannelCounts* counts) override {
      EXPECT_EQ(minuteEnd, next);
      next += kMinute;
      minutes.push_back(counts != nullptr ? std::optional<ChannelCounts>(*counts) : std::nullopt);
    }
    std::int64_t next;
    Minutes minutes;
  } recorder(range.firstEnd);
  Outcome outcome;
  MinuteLines minutes(range, recorder, outcome.findings);
  std::vector<std::string> types{"Ct"};
  SaveContext context = NormaliseOutputTypes(types, false);
  context.monitorWideOnly = true;
  TestChosenLines chosen(lines);
  const auto tables = std::make_unique<BinTables>();
  SaveTally tally;
  EXPECT_TRUE(TapEveryReading(chosen, context, *tables, tally, minutes).IsOk());
  minutes.Finish();
  outcome.minutes = recorder.minutes;
  return outcome;
}

// The texts of second count seconds in several spellings: the recorder's own, letter-case
// variants, unpadded, padded past the usual lengths, and with a seconds part that is not 0.
TestLine RandomStamp(zfstest::Random& random, std::int64_t seconds) {
  const std::int64_t intoDay = seconds - kJan1;
  const int day = 1 + static_cast<int>(intoDay / 86400);
  const int hour = static_cast<int>(intoDay % 86400 / 3600);
  const int minute = static_cast<int>(intoDay % 3600 / 60);
  const int second = static_cast<int>(intoDay % 60);
  char text[64];
  TestLine line;
  const char* months[] = {"Jan", "jan", "JAN", "jAn"};
  const int dateShape = static_cast<int>(random.Below(10));
  if (dateShape < 6) {
    std::snprintf(text, sizeof text, "%d Jan 24", day);
  } else if (dateShape < 9) {
    std::snprintf(text, sizeof text, "%d %s 24", day, months[random.Below(4)]);
  } else {
    std::snprintf(text, sizeof text, "%036d Jan 24", day);  // past the texts kept in place
  }
  line.date = text;
  const int timeShape = static_cast<int>(random.Below(10));
  if (timeShape < 7) {
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", hour, minute, second);
  } else if (timeShape == 7) {
    std::snprintf(text, sizeof text, "%d:%d:%d", hour, minute, second);  // shorter than a word
  } else if (timeShape == 8) {
    std::snprintf(text, sizeof text, "%010d:%02d:%02d", hour, minute, second);  // two words, overlapping
  } else {
    std::snprintf(text, sizeof text, "%030d:%02d:%02d", hour, minute, second);  // kept on the heap
  }
  line.time = text;
  return line;
}

std::vector<TestLine> RandomLines(zfstest::Random& random, std::int64_t start, std::size_t count) {
  std::vector<TestLine> lines;
  std::int64_t seconds = start;
  TestLine stamp = RandomStamp(random, seconds);
  for (std::size_t at = 0; at < count; ++at) {
    const int step = static_cast<int>(random.Below(20));
    if (step < 5) {
      // The same stamp again: another tube, or a repeat.
    } else if (step < 7) {
      stamp = RandomStamp(random, seconds);  // the same second, maybe spelt otherwise
    } else if (step < 8) {
      seconds = std::max(kJan1, seconds - random.Below<std::int64_t>(400));  // time going back
      stamp = RandomStamp(random, seconds);
    } else if (step < 9) {
      seconds += 1 + random.Below<std::int64_t>(3000);
      stamp = RandomStamp(random, seconds);
    } else {
      seconds += random.Below(3) == 0 ? random.Below<std::int64_t>(60) : kMinute;
      stamp = RandomStamp(random, seconds);
    }
    TestLine line = stamp;
    line.tube = random.Below(3) == 0 ? 1 + random.Below<std::int64_t>(2) : random.Below<std::int64_t>(2) - 1;
    for (std::int64_t& count : line.counts) count = random.Below(3) == 0 ? 0 : random.Below<std::int64_t>(100);
    if (random.Below(50) == 0) line.counts[random.Below(kChannelCount)] = std::numeric_limits<std::int64_t>::max();
    if (random.Below(100) == 0) line.time = "99999999999999999:00:00";  // a time the bins cannot show
    lines.push_back(line);
  }
  return lines;
}

TEST(MinuteReaderReference, RandomLinesGiveThePlainMinutes) {
  zfstest::Random random(3);
  for (int round = 0; round < 200; ++round) {
    const std::int64_t start = kJan1 + random.Below<std::int64_t>(86400);
    const std::size_t count = 1 + random.Below<std::size_t>(random.Below(3) == 0 ? 10 : 2000);
    // The range may start before the lines, among them or after them.
    const std::int64_t firstEnd = MinuteEndOf(start) + (random.Below<std::int64_t>(200) - 50) * kMinute;
    const MinuteRange range{firstEnd, firstEnd + random.Below<std::int64_t>(3000) * kMinute};
    const std::vector<TestLine> lines = RandomLines(random, start, count);
    SCOPED_TRACE("round " + std::to_string(round) + ", " + std::to_string(count) + " lines");
    const Outcome want = PlainMinutes(lines, range);
    const Outcome got = ReaderMinutes(lines, range);
    EXPECT_EQ(got.findings.repeatedLines, want.findings.repeatedLines);
    EXPECT_EQ(got.findings.steps.steps, want.findings.steps.steps);
    EXPECT_EQ(got.findings.steps.longSteps, want.findings.steps.longSteps);
    EXPECT_EQ(got.findings.tubeLines, want.findings.tubeLines);
    EXPECT_EQ(got.findings.steps.readings, want.findings.steps.readings);
    EXPECT_EQ(got.findings.steps.medianStep, want.findings.steps.medianStep);
    ASSERT_EQ(got.minutes.size(), want.minutes.size());
    for (std::size_t at = 0; at < got.minutes.size(); ++at) {
      ASSERT_EQ(got.minutes[at], want.minutes[at]) << "minute " << at;
    }
  }
}

}  // namespace
