// The line parser on arbitrary lines: the full parse, the scan's quick parse without
// verification, its checking parse with verification, the parse without second counts and
// the save's own parse must agree on every line, read no byte outside it, and never accept a second
// count the bin range cannot show.
#include <cstdint>
#include <memory>
#include <string_view>

#include "fuzz_support.h"
#include "model/data_type.h"
#include "model/line_rules.h"
#include "model/monitor_line.h"
#include "model/number_field.h"
#include "model/time_texts.h"
#include "save/save_line_parse.h"
#include "scan/scan_line_parse.h"

namespace {

// Each line in a heap block of exactly its size, so that a read past its end is caught.
void CheckLine(std::string_view text, std::int64_t lineNumber, DateMemo& fullMemo, DateMemo& quickMemo,
               std::int64_t& previousFull, std::int64_t& previousQuick) {
  const std::unique_ptr<char[]> owned(new char[text.size()]);
  std::copy(text.begin(), text.end(), owned.get());
  const std::string_view line(owned.get(), text.size());

  MonitorReading full;
  ParseMonitorLine(line, lineNumber, fullMemo, full);
  MonitorReading quick;
  ParseScanLineUnverified(line, lineNumber, quickMemo, quick);
  MonitorReading fields;
  ParseMonitorLineFields(line, lineNumber, fields);
  MonitorReading checks;
  DateMemo checksMemo;  // a fresh memo converts every date: the same second counts
  ParseMonitorLineChecks(line, lineNumber, checksMemo, checks);

  FUZZ_CHECK(full.LineNumber == lineNumber && quick.LineNumber == lineNumber);
  FUZZ_CHECK(full.Malformed == quick.Malformed && full.Malformed == fields.Malformed &&
             full.Malformed == checks.Malformed);
  if (!full.Malformed) {
    FUZZ_CHECK(full.DateText == quick.DateText && full.TimeText == quick.TimeText);
    FUZZ_CHECK(full.Seconds == quick.Seconds);
    FUZZ_CHECK(full.Status == quick.Status);
    FUZZ_CHECK(full.Fields == fields.Fields && full.Values == fields.Values);
    // The checking parse leaves the texts and values of columns 9 to 42 alone, and the
    // flags of the columns the scan does not check.
    FUZZ_CHECK(checks.Malformed == full.Malformed &&
               (checks.NumericMask & kScanCheckedColumns) == (full.NumericMask & kScanCheckedColumns) &&
               checks.Seconds == full.Seconds && checks.Status == full.Status && checks.TubeNumber == full.TubeNumber &&
               checks.DateText == full.DateText && checks.TimeText == full.TimeText);
    for (int column = 0; column <= kTypeColumn; ++column) {
      FUZZ_CHECK(checks.Fields[column] == full.Fields[column]);
      FUZZ_CHECK(column == kIndexColumn || checks.Values[column] == full.Values[column]);
    }
    for (int column = 0; column < kColumnCount; ++column) {
      FUZZ_CHECK(((kScanCheckedColumns >> column) & 1) == 0 || checks.NumericOk[column] == full.NumericOk[column]);
    }
    FUZZ_CHECK(full.Seconds == LineSeconds(fullMemo, full.DateText, full.TimeText));
    for (int column = 0; column < kColumnCount; ++column) {
      const std::string_view field = full.Fields[column];
      FUZZ_CHECK(field.data() >= line.data() && field.data() + field.size() <= line.data() + line.size());
      FUZZ_CHECK(full.NumericOk[column] == IsNumeric(field));
      FUZZ_CHECK(((full.NumericMask >> column) & 1) == std::uint64_t{full.NumericOk[column]});
      if (column != kDateColumn && column != kTimeColumn && column != kTypeColumn) {
        FUZZ_CHECK(full.Values[column] == FieldValue(field));
      }
    }
    // The scan keys a line's type without building its text; both ways give one key.
    const std::string_view column8 = full.Fields[kTypeColumn];
    FUZZ_CHECK(TypeListKeyOfLine(column8, full.TubeNumber) ==
               TypeListKeyOfText(MonitorDataType(column8, full.TubeNumber, true)));
    FUZZ_CHECK(TypeKeyOfLine(column8) == TypeKeyOfText(MonitorDataType(column8, full.TubeNumber, false)));
  }
  // The save's own parse: valid exactly when the full parse is, with the same texts and numbers.
  SaveLine saved;
  const bool savable = ParseSaveLine(line, saved);
  FUZZ_CHECK(savable == IsSaveLineValid(full));
  if (savable) {
    FUZZ_CHECK(saved.dateText == full.DateText && saved.timeText == full.TimeText &&
               saved.typeText == full.Fields[kTypeColumn] && saved.values == full.Values);
  }
  // A line whose counts are only judged (its type is not chosen) gets the same verdict.
  SaveLineCuts cuts;
  SaveLine judged;
  FUZZ_CHECK((SplitSaveLine(line, cuts, judged) && SaveCountsNumeric(line, cuts)) == savable);

  const ScanLineVerdict verified = JudgeScanLine(full, true, previousFull);
  const ScanLineVerdict unverified = JudgeScanLine(quick, false, previousQuick);
  FUZZ_CHECK(verified.accepted == unverified.accepted && verified.newReading == unverified.newReading);
  if (verified.accepted) {
    FUZZ_CHECK(IsShowableSeconds(full.Seconds) && full.Seconds > kScanEarliestValidSeconds);
  }
  FUZZ_CHECK(previousFull == previousQuick);
}

}  // namespace

// The input is a run of lines (cut at LF) read as one file: the memos and previous times
// carry from line to line as in a pass.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input = fuzz::AsText(data, size);
  DateMemo fullMemo;
  DateMemo quickMemo;
  std::int64_t previousFull = 0;
  std::int64_t previousQuick = 0;
  std::int64_t lineNumber = 0;
  while (true) {
    const std::size_t cut = input.find('\n');
    CheckLine(input.substr(0, cut), ++lineNumber, fullMemo, quickMemo, previousFull, previousQuick);
    if (cut == std::string_view::npos) break;
    input.remove_prefix(cut + 1);
  }
  return 0;
}
