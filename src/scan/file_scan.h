#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "base/status.h"
#include "model/monitor_line.h"
#include "model/time_texts.h"
#include "run/pass_signals.h"

class MonitorReport;
class ScanTypeList;

// The working values of one scanned file.
struct FileScanTotals {
  std::int64_t earliest = kNoReadingSeconds;  // no reading yet
  std::int64_t latest = 0;                    // no reading yet
  std::int64_t readings = 0;
  std::int64_t errors = 0;  // accepted lines whose status is not 1
  std::int64_t invalid = 0;
  std::int64_t firstInvalidLine = 0;  // 0 while no line was invalid
  std::int64_t lines = 0;
};

// Judges the lines of one monitor file by the scan's rules, in file order, for a reader that
// reads the file itself (ScanMonitorFile) or shares its reading with other work: counts them
// into totals, offers the data types of accepted lines to types while verification is on and
// writes the reading count to report each time it rises. types, report and totals must
// outlive the judge.
class FileLineJudge {
 public:
  FileLineJudge(ScanTypeList& types, MonitorReport& report, FileScanTotals& totals)
      : types_(types), report_(report), totals_(totals) {}

  // The next line is one its writer has not finished: invalid.
  void Unfinished();
  // The next line's text (without its line end).
  void Text(std::string_view line, bool verify);
  // The next line, parsed already: reading holds at least what ParseMonitorLineChecks fills
  // for the scan's rules; its LineNumber is set here.
  void Parsed(MonitorReading& reading, bool verify);
  // The date memo of the file's lines, for a reader that parses them itself.
  DateMemo& Memo() { return memo_; }
  std::int64_t Lines() const { return totals_.lines; }

 private:
  ScanTypeList& types_;
  MonitorReport& report_;
  FileScanTotals& totals_;
  DateMemo memo_;
  MonitorReading reading_;
  std::int64_t previousTime_ = 0;
};

// Reads one monitor file line by line and judges every line by the scan's rules. Reads
// verify for every line, offers the data types of accepted lines to types while it is set,
// writes the reading count to report each time it rises, calls the afterScanLine hook and
// then polls the cancel flag after every line (and the reader polls it per block, so a
// long line cannot hold a cancel up). The first line is read before the end of the file is tested,
// so an empty file yields one empty (malformed) line. A last line without line end in a
// file still being written is invalid. Fine when the file was read to its end or
// the cancel was seen (the totals then cover the lines read); else which file failed and
// why (not a regular file, unreadable, shrank while read), and the totals are not to be
// reported. The file is closed on return.
Status ScanMonitorFile(const std::filesystem::path& file, const std::atomic<bool>& verify,
                       const PassSignals& passSignals, ScanTypeList& types, MonitorReport& report,
                       FileScanTotals& totals);

// The log text after the line head: "12 Mar 15  00:01:00 ... 19 Mar 15  00:00:00" or
// "No date/time", then "   errors / readings / invalid" and " (Line n)" when a line was
// invalid. No line end.
std::string FileSummaryText(const FileScanTotals& totals);

// The bin length row suggested by a file with more than one reading: the list length
// nearest to the average spacing of its readings, rounded half away from zero. None for
// a file with one reading or none.
std::optional<int> SuggestedIntervalRow(const FileScanTotals& totals);
