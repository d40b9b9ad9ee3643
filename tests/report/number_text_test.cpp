// Numbers of the page and the summary table: the printf forms they replace, byte for byte.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "report/number_text.h"
#include "save/decimal_text.h"
#include "support/random.h"

namespace {

// Each case pairs one double with the exact texts that "%.6g" and "%.1f" give for it, so the table
// doubles as a record of printf's output.
struct NumberCase {
  const char* name;
  double value;
  const char* sixDigits;   // "%.6g"
  const char* oneDecimal;  // "%.1f"
};

TEST(NumberText, WritesThePrintfForms) {
  const NumberCase cases[] = {
      {.name = "zero", .value = 0.0, .sixDigits = "0", .oneDecimal = "0.0"},
      {.name = "negative zero", .value = -0.0, .sixDigits = "-0", .oneDecimal = "-0.0"},
      {.name = "whole", .value = 1210.0, .sixDigits = "1210", .oneDecimal = "1210.0"},
      {.name = "a third", .value = 1.0 / 3.0, .sixDigits = "0.333333", .oneDecimal = "0.3"},
      {.name = "an exact tie goes to the even digit", .value = 0.25, .sixDigits = "0.25", .oneDecimal = "0.2"},
      {.name = "below a tie", .value = 0.35, .sixDigits = "0.35", .oneDecimal = "0.3"},
      {.name = "seven digits", .value = 1234567.0, .sixDigits = "1.23457e+06", .oneDecimal = "1234567.0"},
      {.name = "rounds up to a new digit", .value = 999999.5, .sixDigits = "1e+06", .oneDecimal = "999999.5"},
      {.name = "small", .value = 0.0000123456789, .sixDigits = "1.23457e-05", .oneDecimal = "0.0"},
      {.name = "negative", .value = -12.75, .sixDigits = "-12.75", .oneDecimal = "-12.8"},
      {.name = "negative, rounds to zero", .value = -0.04, .sixDigits = "-0.04", .oneDecimal = "-0.0"},
      {.name = "beyond 10^14",
       .value = 123456789012345.25,
       .sixDigits = "1.23457e+14",
       .oneDecimal = "123456789012345.2"},
      {.name = "infinite", .value = std::numeric_limits<double>::infinity(), .sixDigits = "inf", .oneDecimal = "inf"},
  };
  // Each text is appended after a "<", so a function that cleared or overwrote its string instead
  // of appending would fail here.
  for (const NumberCase& row : cases) {
    SCOPED_TRACE(row.name);
    std::string six = "<";
    AppendSixDigits(six, row.value);
    EXPECT_EQ(six, std::string("<") + row.sixDigits);
    std::string fixed = "<";
    AppendFixed(fixed, row.value, 1);
    EXPECT_EQ(fixed, std::string("<") + row.oneDecimal);
  }
  // The int64 minimum is in the list because its magnitude has no positive int64 value to negate
  // into; every value is appended to the same string, so separators and order are checked too.
  std::string integers;
  for (const std::int64_t value : {std::int64_t{0}, std::int64_t{-7}, std::numeric_limits<std::int64_t>::min(),
                                   std::numeric_limits<std::int64_t>::max()}) {
    AppendDecimal(integers, value);
    integers += ' ';
  }
  EXPECT_EQ(integers, "0 -7 -9223372036854775808 9223372036854775807 ");
  // The largest double is about 1.8e308: 309 integer digits, a point and four decimals give 314
  // characters.
  std::string huge;
  AppendFixed(huge, std::numeric_limits<double>::max(), 4);
  EXPECT_EQ(huge.size(), 309u + 5u);  // every digit of the largest double, no cut
}

// The figures' coordinates and the table's rates over their ranges, against printf itself.
TEST(NumberText, MatchesPrintfOverTheFiguresRanges) {
  // The fixed seed repeats the same 200000 values on every run, so a failure can be reproduced.
  zfstest::Random random(21);
  // 400 bytes is larger than any "%.6g" or "%.*f" text these values produce, so snprintf never
  // cuts the expected text.
  char expected[400];
  for (int i = 0; i < 200000; ++i) {
    // Even rounds give thousandths from 0 to 1999.999; odd rounds give quotients of counts up to
    // 999999 over divisors 1 to 1440.
    const double value = i % 2 == 0
                             ? static_cast<double>(random.Below(2000000)) / 1000.0
                             : static_cast<double>(random.Below(1000000)) / static_cast<double>(1 + random.Below(1440));
    SCOPED_TRACE(value);
    std::string text;
    AppendSixDigits(text, value);
    std::snprintf(expected, sizeof expected, "%.6g", value);
    ASSERT_EQ(text, expected);
    for (const int decimals : {1, 2, 4}) {
      text.clear();
      AppendFixed(text, value, decimals);
      std::snprintf(expected, sizeof expected, "%.*f", decimals, value);
      ASSERT_EQ(text, expected);
    }
  }
}

// Sixty-fourths hold every exact tie of one, two and four decimals; printf takes the even
// digit on a tie.
TEST(NumberText, RoundsExactTiesAsPrintf) {
  char expected[400];
  for (int sixtyFourths = -3000; sixtyFourths <= 300000; ++sixtyFourths) {
    // Dividing by 64 is exact in binary, so the value is exactly a tie where one exists: 8/64 is
    // 0.125, which rounds to "0.12" at two decimals.
    const double value = sixtyFourths / 64.0;
    // Zero decimals covers halves such as 32/64, which prints as "0", and 96/64, which prints as
    // "2".
    for (const int decimals : {0, 1, 2, 4}) {
      std::string text;
      AppendFixed(text, value, decimals);
      std::snprintf(expected, sizeof expected, "%.*f", decimals, value);
      ASSERT_EQ(text, expected) << value << " to " << decimals << " decimals";
    }
  }
}

}  // namespace
