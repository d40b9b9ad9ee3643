// Date and time texts and the arithmetic on second counts, bin positions and bin counts,
// with arbitrary texts and arbitrary 64-bit values: nothing may overflow, and every count a
// date text gives must lie in the bin range and come back from its own texts.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "control/scroll_rules.h"
#include "fuzz_support.h"
#include "model/bin_time.h"
#include "model/monitor_line.h"
#include "model/time_texts.h"
#include "run/bin_lengths.h"
#include "run/bin_range.h"
#include "save/bin_clock.h"
#include "save/save_context.h"
#include "scan/file_scan.h"

namespace {

// 31 Dec 68, the latest date a date text can express.
constexpr std::int64_t kLatestDate = kLatestSeconds - 86399;

std::int64_t TakeInt64(std::string_view& bytes) {
  std::uint64_t value = 0;
  const std::size_t count = std::min<std::size_t>(bytes.size(), 8);
  if (count > 0) std::memcpy(&value, bytes.data(), count);
  bytes.remove_prefix(count);
  return static_cast<std::int64_t>(value);
}

void CheckTexts(std::string_view dateText, std::string_view timeText) {
  const std::int64_t date = Date2Seconds(dateText);
  FUZZ_CHECK(date >= 0 && date <= kLatestDate && date % 86400 == 0);
  DateMemo memo;
  const std::int64_t seconds = LineSeconds(memo, dateText, timeText);
  FUZZ_CHECK(memo.seconds == date);
  (void)TimeTextSeconds(timeText);
  (void)Seconds2String(seconds);
  (void)LegacyDateTime(seconds);

  // A --first or --last text is either refused or a count in the bin range.
  std::string when(dateText);
  when += ' ';
  when.append(timeText);
  for (const std::string_view text : {std::string_view(when), dateText, timeText}) {
    if (const std::optional<std::int64_t> count = ParseBinTime(text)) FUZZ_CHECK(IsShowableSeconds(*count));
  }
}

// A count of the bin range written as texts reads back as the same count.
void CheckRoundTrip(std::int64_t anyCount) {
  const std::int64_t count = static_cast<std::int64_t>(static_cast<std::uint64_t>(anyCount) %
                                                       static_cast<std::uint64_t>(kLatestSeconds + 1));
  const DateTimeTexts texts = SplitSeconds2String(count);
  DateMemo memo;
  FUZZ_CHECK(LineSeconds(memo, texts.date, texts.time) == count);
  FUZZ_CHECK(ParseBinTime(texts.date + " " + texts.time) == count);
  FUZZ_CHECK(Seconds2String(count) == texts.date + "," + texts.time + ",");

  BinClock clock;
  clock.Set(count);
  FUZZ_CHECK(clock.Date() == texts.date && clock.Time() == texts.time);
  const std::string legacy = LegacyDateTime(count);
  FUZZ_CHECK(std::string(clock.LegacyDate()) + std::string(clock.LegacyTime()) == legacy);
}

// Positions, bin ends and bin counts from any values: checked, never overflowing.
void CheckArithmetic(std::int64_t a, std::int64_t b, std::int64_t c) {
  const std::int64_t binLength = kBinLengths[static_cast<std::uint64_t>(c) % kBinLengths.size()];
  const ScrollLimits limits = ComputeScrollLimits(a, b, binLength);
  (void)BinEndSeconds(limits.first, binLength);
  (void)BinEndSeconds(a, b);
  (void)ShowScrollDate(limits.last, binLength, "\n");
  FUZZ_CHECK((BinRange{binLength, a, b}.Count() >= 1));
  FUZZ_CHECK((BinRange{std::max<std::int64_t>(c, 1), a, b}.Count() >= 1));
  const BinRange span = BinRange::OfSpan(a, b, binLength);
  FUZZ_CHECK(span.startTime <= span.stopTime);
  const std::int64_t bumped = BumpArrowPosition(a, std::min(a, b), std::max(a, b), c >= 0, c);
  FUZZ_CHECK(bumped >= std::min(a, b) && bumped <= std::max(a, b));
  (void)NearestBinLength(a);

  FileScanTotals totals;
  totals.earliest = a;
  totals.latest = b;
  totals.readings = c;
  if (const std::optional<int> row = SuggestedIntervalRow(totals)) FUZZ_CHECK(LengthOfIntervalRow(*row) > 0);
}

}  // namespace

// The input: a date text, a tab, a time text, a tab, then up to 24 bytes read as three
// 64-bit values (missing bytes are 0).
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input = fuzz::AsText(data, size);
  const std::size_t dateEnd = input.find('\t');
  const std::string_view dateText = input.substr(0, dateEnd);
  std::string_view rest = dateEnd == std::string_view::npos ? std::string_view() : input.substr(dateEnd + 1);
  const std::size_t timeEnd = rest.find('\t');
  const std::string_view timeText = rest.substr(0, timeEnd);
  std::string_view numbers = timeEnd == std::string_view::npos ? std::string_view() : rest.substr(timeEnd + 1);

  CheckTexts(dateText, timeText);
  const std::int64_t a = TakeInt64(numbers);
  const std::int64_t b = TakeInt64(numbers);
  const std::int64_t c = TakeInt64(numbers);
  CheckRoundTrip(a);
  CheckArithmetic(a, b, c);
  return 0;
}
