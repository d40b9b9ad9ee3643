#include "scan/file_scan.h"

#include <algorithm>
#include <atomic>
#include <string_view>

#include "model/checked_math.h"
#include "model/line_reader.h"
#include "model/line_rules.h"
#include "model/monitor_line.h"
#include "run/bin_lengths.h"
#include "run/monitor_report.h"
#include "scan/scan_line_parse.h"
#include "scan/scan_type_list.h"

namespace {

// Adds what the verdict on one line counts to the file's totals.
void CountLine(const ScanLineVerdict& verdict, const MonitorReading& reading, MonitorReport& report,
               FileScanTotals& totals) {
  if (verdict.accepted) {
    totals.earliest = std::min(totals.earliest, reading.Seconds);
    totals.latest = std::max(totals.latest, reading.Seconds);
    if (verdict.statusError) {
      ++totals.errors;
    }
    if (verdict.newReading) {
      ++totals.readings;
      report.SetCount(totals.readings);
    }
  }
  if (verdict.invalid) {
    ++totals.invalid;
    if (totals.firstInvalidLine == 0) {
      totals.firstInvalidLine = reading.LineNumber;
    }
  }
}

// The part of a line that its writer has not finished is not judged: it is invalid.
void CountUnfinishedLine(FileScanTotals& totals) {
  ++totals.invalid;
  if (totals.firstInvalidLine == 0) {
    totals.firstInvalidLine = totals.lines;
  }
}

std::string DateAndTime(std::int64_t seconds) {
  const DateTimeTexts texts = SplitSeconds2String(seconds);
  return texts.date + "  " + texts.time;
}

}  // namespace

void FileLineJudge::Unfinished() {
  ++totals_.lines;
  CountUnfinishedLine(totals_);
}

void FileLineJudge::Text(std::string_view line, bool verify) {
  if (verify) {
    ParseMonitorLineChecks(line, totals_.lines + 1, memo_, reading_);  // the rules need no channel value
  } else {
    ParseScanLineUnverified(line, totals_.lines + 1, memo_, reading_);
  }
  Parsed(reading_, verify);
}

void FileLineJudge::Parsed(MonitorReading& reading, bool verify) {
  reading.LineNumber = ++totals_.lines;
  const ScanLineVerdict verdict = JudgeScanLine(reading, verify, previousTime_);
  CountLine(verdict, reading, report_, totals_);
  if (verdict.offerDataType) {
    types_.Offer(reading.Fields[kTypeColumn], reading.TubeNumber);
  }
}

Status ScanMonitorFile(const std::filesystem::path& file, const std::atomic<bool>& verify,
                       const PassSignals& passSignals, ScanTypeList& types, MonitorReport& report,
                       FileScanTotals& totals) {
  LineReader reader;
  if (Status opened = reader.Open(file, &passSignals.CancelFlag()); !opened.IsOk()) {
    return opened;
  }
  FileLineJudge judge(types, report, totals);
  do {
    std::string_view line;
    if (!reader.ReadLine(line)) {
      if (reader.Failed()) return reader.ReadError();
      if (reader.Cancelled()) return Status::Ok();
    }
    if (reader.LineUnfinished()) {
      judge.Unfinished();
    } else {
      // Read for every line: a click on the check box applies to the lines still to come.
      judge.Text(line, verify.load(std::memory_order_relaxed));
    }
    passSignals.AfterScanLine(report.Monitor(), totals.lines);
    if (passSignals.Cancelled()) {
      return Status::Ok();
    }
  } while (!reader.AtEnd());
  return reader.Failed() ? reader.ReadError() : Status::Ok();
}

std::string FileSummaryText(const FileScanTotals& totals) {
  std::string text;
  if (totals.earliest > 0 && totals.latest > 0) {
    text = DateAndTime(totals.earliest) + " ... " + DateAndTime(totals.latest);
  } else {
    text = "No date/time";
  }
  text += "   " + std::to_string(totals.errors) + " / " + std::to_string(totals.readings) + " / " +
          std::to_string(totals.invalid);
  if (totals.invalid > 0) {
    text += " (Line " + std::to_string(totals.firstInvalidLine) + ")";
  }
  return text;
}

std::optional<int> SuggestedIntervalRow(const FileScanTotals& totals) {
  if (totals.readings <= 1) {
    return std::nullopt;
  }
  // Readings only count when their times do not go back, so latest >= earliest here. The
  // rounding half away from zero works on quotient and remainder, which cannot overflow
  // whatever the totals hold.
  const std::int64_t span = std::max<std::int64_t>(SaturatingSubtract(totals.latest, totals.earliest), 0);
  const std::int64_t gaps = totals.readings - 1;
  const std::int64_t remainder = span % gaps;
  const std::int64_t average = span / gaps + (remainder >= gaps - remainder ? 1 : 0);
  return IntervalRowOfLength(NearestBinLength(average));
}
