#include "save/save_line_parse.h"

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/line_rules.h"
#include "model/monitor_line.h"
#include "model/parse_forms.h"
#include "support/each_parse_form.h"
#include "support/monitor_lines.h"
#include "support/random.h"

namespace {

using zfstest::TestLine;

// Each test runs by each parse form.
class SaveLineParseByForm : public zfstest::EachParseForm {};
INSTANTIATE_TEST_SUITE_P(Forms, SaveLineParseByForm, testing::ValuesIn(kParseForms), zfstest::ParseFormTestName);

// The save's own parse must judge a line and read its numbers exactly as the full parse
// with the save's validity rule does.
void ExpectAsFullParse(const std::string& text) {
  DateMemo memo;
  const MonitorReading full = ParseMonitorLine(text, 1, memo);
  SaveLine line;
  const bool valid = ParseSaveLine(text, line);
  ASSERT_EQ(valid, IsSaveLineValid(full));
  // A line whose counts are judged without being read gets the same verdict.
  SaveLineCuts cuts;
  SaveLine judged;
  EXPECT_EQ(SplitSaveLine(text, cuts, judged) && SaveCountsNumeric(text, cuts), valid);
  if (!valid) return;
  EXPECT_EQ(line.dateText, full.DateText);
  EXPECT_EQ(line.timeText, full.TimeText);
  EXPECT_EQ(line.typeText, full.Fields[kTypeColumn]);
  EXPECT_EQ(line.values, full.Values);
}

// Counts of one to four plain digits take a path of their own; any other shape in any
// column, with either separator, must fall back to the number scanner or make the line
// invalid, as the full parse says.
TEST_P(SaveLineParseByForm, EveryFieldShapeInEveryColumnReadsAsTheFullParse) {
  for (const char separator : {'\t', ','}) {
    for (int column = 1; column <= 42; ++column) {
      for (const std::string& shape : zfstest::FieldShapes()) {
        SCOPED_TRACE(testing::Message() << "column " << column << " \"" << shape << "\" sep " << int{separator});
        ExpectAsFullParse(TestLine({{column, shape}}, separator));
      }
    }
  }
}

TEST_P(SaveLineParseByForm, LinesOfEveryKindReadAsTheFullParse) {
  struct Row {
    const char* name;
    std::string text;
  };
  const std::vector<Row> rows = {
      {.name = "every count short", .text = TestLine({{9, "1"}, {10, "9999"}, {42, "0"}})},
      {.name = "one five-digit count among short ones", .text = TestLine({{30, "65535"}})},
      {.name = "a long index and a long tube number", .text = TestLine({{1, "123456789012"}, {7, "40"}})},
      {.name = "signed and decimal counts", .text = TestLine({{11, "-3"}, {12, "+5"}, {13, "2.5"}})},
      {.name = "letters in the last count", .text = TestLine({{42, "x7"}})},
      {.name = "an empty last count", .text = TestLine({{42, ""}})},
      {.name = "comma fields", .text = TestLine({{10, "10000"}}, ',')},
      {.name = "tabs win over commas inside fields", .text = TestLine({{2, "12,Mar,15"}})},
      {.name = "a trailing separator", .text = TestLine() + "\t"},
      {.name = "a count of over 500 bytes", .text = TestLine({{20, "0." + std::string(520, '0') + "1"}})},
      {.name = "a type text of 600 bytes", .text = TestLine({{8, std::string(600, 'x')}, {30, "12345"}})},
      {.name = "a cut line", .text = "1\t12 Mar 15\t08:30:00\t1\t0"},
      {.name = "an empty line", .text = ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ExpectAsFullParse(row.text);
  }
}

// Counts of one and two digits are read by a path of their own, and a count of three or
// more sends the line to the next one: random mixes of such counts, with texts of random
// length that move them across the 64-byte blocks of the separator bits.
TEST_P(SaveLineParseByForm, RandomMixesOfShortCountsReadAsTheFullParse) {
  zfstest::Random random(5);
  for (int round = 0; round < 20000; ++round) {
    const char separator = round % 5 == 0 ? ',' : '\t';
    std::string text = std::to_string(random() % 100000);
    text += separator + std::string(1 + random() % 20, 'M') + separator + "08:30:00";
    for (int column = 4; column <= 7; ++column) text += separator + std::to_string(random() % 10);
    text += separator + std::string(1 + random() % 40, 'C');
    const bool longOne = random() % 4 == 0;
    for (int column = 9; column <= 42; ++column) {
      const std::uint64_t digits = longOne && random() % 8 == 0 ? 3 + random() % 3 : 1 + random() % 2;
      std::string count;
      for (std::uint64_t k = 0; k < digits; ++k) count += static_cast<char>('0' + random() % 10);
      text += separator + count;
    }
    SCOPED_TRACE(text);
    ExpectAsFullParse(text);
  }
}

TEST_P(SaveLineParseByForm, ReadsTheNumbersAndTextsOfAValidLine) {
  const std::string text = TestLine({{1, "77"}, {7, "3"}, {8, " Pn "}, {11, "7.9"}, {42, "12345"}});
  SaveLine line;  // its texts are views into text
  ASSERT_TRUE(ParseSaveLine(text, line));
  EXPECT_EQ(line.dateText, "12 Mar 15");
  EXPECT_EQ(line.timeText, "08:30:00");
  EXPECT_EQ(line.typeText, " Pn ");
  EXPECT_EQ(line.values[0], 77);
  EXPECT_EQ(line.values[kTubeColumn], 3);
  EXPECT_EQ(line.values[10], 7);
  EXPECT_EQ(line.values[11], 20);
  EXPECT_EQ(line.values[41], 12345);
  EXPECT_EQ(line.values[kDateColumn] | line.values[kTimeColumn] | line.values[kTypeColumn], 0);
}

}  // namespace
