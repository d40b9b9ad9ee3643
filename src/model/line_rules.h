#pragma once

#include <cstdint>
#include <string_view>

#include "model/monitor_line.h"
#include "model/time_texts.h"

// How the scan pass judges one line, given the file's previous time.
struct ScanLineVerdict {
  bool invalid = false;        // counts once as invalid
  bool accepted = false;       // took part in the earliest/latest and error counts
  bool newReading = false;     // started a new reading (the reading count rises)
  bool statusError = false;    // accepted with a status other than 1
  bool offerDataType = false;  // verification on: the type with tube suffix goes to the list
};

inline constexpr std::int64_t kScanEarliestValidSeconds = 100000000;

// Applies the scan's line rules in order: malformed; second count at or below 100000000,
// beyond what the bin range can show (IsShowableSeconds) or below the previous time;
// acceptance; then, only with verification on, the numeric
// checks of columns 4 to 7 and 9 to 42. A line that fails those checks is invalid but keeps
// what acceptance counted. previousTime is updated when a new reading starts.
// Inline, so that the verdict's flags stay in registers: a verdict returned through memory
// is stored flag by flag and then read back as one word, which waits for the stores.
inline ScanLineVerdict JudgeScanLine(const MonitorReading& line, bool verify, std::int64_t& previousTime) {
  ScanLineVerdict verdict;
  if (line.Malformed || line.Seconds <= kScanEarliestValidSeconds || !IsShowableSeconds(line.Seconds) ||
      line.Seconds < previousTime) {
    verdict.invalid = true;
    return verdict;
  }
  verdict.accepted = true;
  if (line.Seconds != previousTime) {
    verdict.newReading = true;
    previousTime = line.Seconds;
  }
  verdict.statusError = line.Status != 1;
  if (verify) {
    verdict.offerDataType = true;
    verdict.invalid = (line.NumericMask & kScanCheckedColumns) != kScanCheckedColumns;
  }
  return verdict;
}

// The save pass's validity: 42 fields and columns 1, 4 to 7 and 9 to 42 numeric.
bool IsSaveLineValid(const MonitorReading& line);

// The save pass's reading rule: consecutive used lines whose date text and time text both
// equal those of the line before, letter case ignored, are one reading. Texts, not second
// counts, are compared ("8:5" and "08:05" start different readings).
bool SameSaveReadingTexts(std::string_view dateA, std::string_view timeA, std::string_view dateB,
                          std::string_view timeB);
