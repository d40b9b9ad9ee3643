// The pure pieces of the scan: the bin length proposal, the file summary and the type keys.
#include <gtest/gtest.h>

#include <cstdio>

#include "model/monitor_line.h"
#include "scan/file_scan.h"
#include "scan/scan_line_parse.h"
#include "scan/scan_type_list.h"
#include "support/monitor_lines.h"
#include "support/random.h"

namespace {

// The average gap is span / (readings - 1), rounded half up and matched to the nearest row. For
// example, 600 s over 11 readings is 60 s, row 12. Likewise, 7 s over 3 readings is 3.5, which
// rounds to 4, row 3.
TEST(ScanRules, ProposesTheNearestBinLengthRow) {
  struct Row {
    const char* name;
    std::int64_t span;
    std::int64_t readings;
    int row;
  };
  // Two readings in the same second give a 0 s gap, the first row. A tie between two rows goes to
  // the shorter one.
  const Row rows[] = {
      {"60 s apart", 600, 11, 12},
      {"300 s apart", 3000, 11, 16},
      {"average 8 suggests 6", 80, 11, 5},
      {"average 45 suggests 30, the shorter of two", 450, 11, 10},
      {"above an hour", 100000, 3, 23},
      {"3.5 rounds up to 4", 7, 3, 3},
      {"2.5 rounds up to 3", 5, 3, 2},
      {"2.4 rounds down to 2", 12, 6, 1},
      {"two readings at one second", 0, 2, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    FileScanTotals totals;
    totals.earliest = 500000000;
    totals.latest = totals.earliest + row.span;
    totals.readings = row.readings;
    EXPECT_EQ(SuggestedIntervalRow(totals), row.row);
  }
  FileScanTotals single;
  single.earliest = single.latest = 500000000;
  single.readings = 1;
  // A single reading has no gap, so nothing is proposed.
  EXPECT_EQ(SuggestedIntervalRow(single), std::nullopt);
}

// Totals no scan of well-formed lines can leave; the suggestion must not overflow on them.
TEST(ScanRules, ExtremeTotalsStillSuggestARow) {
  struct Row {
    const char* name;
    std::int64_t earliest, latest, readings;
    int row;
  };
  // A negative span (latest before earliest) gives row 0, as does the widest span spread over the
  // most readings. Neither the span subtraction nor the division may overflow on these limits.
  const Row rows[] = {
      {"widest span, two readings", INT64_MIN, INT64_MAX, 2, 23},
      {"widest span, most readings", INT64_MIN, INT64_MAX, INT64_MAX, 0},
      {"whole bin range, three readings", 0, kLatestSeconds, 3, 23},
      {"latest before earliest", 900, 100, 5, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    FileScanTotals totals;
    totals.earliest = row.earliest;
    totals.latest = row.latest;
    totals.readings = row.readings;
    EXPECT_EQ(SuggestedIntervalRow(totals), row.row);
  }
}

TEST(ScanRules, SummaryShowsSpanCountsAndFirstInvalidLine) {
  FileScanTotals totals;
  // Default totals have no reading: the span shows "No date/time", and no "(Line n)" follows when
  // nothing is invalid.
  EXPECT_EQ(FileSummaryText(totals), "No date/time   0 / 0 / 0");
  totals = {479437261, 479523661, 1441, 7, 2, 4711, 5000};
  EXPECT_EQ(FileSummaryText(totals), "12 Mar 15  01:01:01 ... 13 Mar 15  01:01:01   7 / 1441 / 2 (Line 4711)");
}

}  // namespace

namespace {

// A line of type Ct with the given date, time and status texts, every other column 0.
std::string Line42(const std::string& date, const std::string& time, const std::string& status, char sep = '\t') {
  // Status is the fourth of the ten columns and the type is the eighth.
  return zfstest::MonitorLine({"1", date, time, status, "0", "0", "0", "Ct", "0", "0"}, {}, sep);
}

// Without verification the scan reads only what its rules judge; that must equal the full parse.
TEST(ScanRules, UnverifiedParseAgreesWithTheFullParse) {
  // These cover dates with dashes or lower case, out-of-range times, an oversized hour, and empty
  // columns. Status variants include a leading space, a sign, leading zeros, an exponent and too
  // many digits. Commas stand in for tabs; there is a trailing separator, and some lines hold only
  // separators.
  const std::string lines[] = {
      Line42("12 Mar 15", "10:00:00", "1"),
      Line42("12-Mar-15", "8:5", "51"),
      Line42("12 mar 15", "25:70:99", "-2.5"),
      Line42("", "", ""),
      Line42("31 Dec 68", "23:59:59", "1x"),
      Line42("12 Mar 15", "99999999999999999999:0:0", "1"),
      Line42("12 Mar 15", "10:00:00", "1", ','),
      Line42("12 Mar 15", "10:00:00", " 1", ','),
      Line42("12 Mar 15", "10:00:00", "9999"),
      Line42("12 Mar 15", "10:00:00", "12345"),
      Line42("12 Mar 15", "10:00:00", "0007"),
      Line42("12 Mar 15", "10:00:00", "+3"),
      Line42("12 Mar 15", "10:00:00", "2e1"),
      Line42("12 Mar 15", "10:00:00", "1") + "\t",
      Line42("12 Mar, 15", "10:00:00", "1"),
      "",
      "a,b",
      std::string(41, '\t'),
      std::string(41, ','),
  };
  // Lines of random length made of separators, digits and date bytes, most near 41 separators.
  std::vector<std::string> all(std::begin(lines), std::end(lines));
  // A fixed seed keeps the 3000 mutated lines the same on every run.
  zfstest::Random random(7);
  const std::string alphabet = "\t\t\t,,,0123456789 :Mar-";
  for (int i = 0; i < 3000; ++i) {
    std::string line = Line42("12 Mar 15", "10:00:00", "1", i % 2 ? '\t' : ',');
    // Each line gets 0 to 3 edits, each deleting a byte or inserting one from the alphabet.
    // Separators are weighted three times in that alphabet.
    const int edits = static_cast<int>(random() % 4);
    for (int edit = 0; edit < edits; ++edit) {
      const std::size_t at = random() % (line.size() + 1);
      if (random() % 2 && at < line.size()) {
        line.erase(at, 1);
      } else {
        line.insert(at, 1, alphabet[random() % alphabet.size()]);
      }
    }
    all.push_back(line);
  }
  for (const std::string& line : all) {
    SCOPED_TRACE(line);
    DateMemo fullMemo;
    DateMemo lightMemo;
    // Each parse gets its own fresh DateMemo, so both start from the same state and no earlier
    // line affects them.
    const MonitorReading full = ParseMonitorLine(line, 7, fullMemo);
    MonitorReading light;
    ParseScanLineUnverified(line, 7, lightMemo, light);
    EXPECT_EQ(light.LineNumber, 7);
    // The malformed verdict must agree on every line; the parsed fields are compared only where
    // both parses accept the line.
    ASSERT_EQ(light.Malformed, full.Malformed);
    if (full.Malformed) continue;
    EXPECT_EQ(light.DateText, full.DateText);
    EXPECT_EQ(light.TimeText, full.TimeText);
    EXPECT_EQ(light.Seconds, full.Seconds);
    EXPECT_EQ(light.Status, full.Status);
  }
}

}  // namespace

namespace {

TEST(ScanRules, TypeListKeepsEachTypeOnceAlsoWhenThereAreMany) {
  std::vector<std::string> types;
  // The list appends into types, which the test reads afterwards.
  ScanTypeList list(types);
  std::vector<std::string> expected;
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < 100; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "Type%04d", i);
      list.Offer(name, 0);
      list.Offer(std::string(name) + "x", 0);  // agrees in the first 8 characters: the same type
      if (round == 0) expected.push_back(name);
    }
  }
  // Each of the 100 names is offered six times over three rounds, and keys compare only the first
  // 8 characters. So types must hold each name once, in the order first offered.
  EXPECT_EQ(types, expected);
}

}  // namespace
