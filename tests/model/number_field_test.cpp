/*
 * Checks, row by row, that IsNumeric, FieldValue and ReadNumberField agree on each field text:
 * whether it counts as a number, and which 64-bit value it gives. The value is checked for texts
 * that are not numeric as well. This pins down what the parser reads from the front of a bad text,
 * not only its verdict.
 */
#include "model/number_field.h"

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

namespace {

// One case: a label for the trace, the field text, whether it counts as a number, and the value
// expected from it even when it does not.
struct NumberRow {
  const char* name;
  std::string text;
  bool numeric;
  std::int64_t value;
};

TEST(NumberField, NumericTestAndValueAgreeWithTheRules) {
  // As the rows show, a numeric text is an optional sign, then at least one digit, then optionally
  // a point followed by at least one digit, with nothing before or after. The value comes from the
  // leading digits whatever follows them. It drops any fraction toward zero, so -2.5 gives -2. It
  // saturates at the int64 ends instead of wrapping, so 300 nines still count as numeric with the
  // value INT64_MAX.
  const NumberRow rows[] = {
      {"plain digits", "42", true, 42},
      {"zero", "0", true, 0},
      {"negative", "-17", true, -17},
      {"plus sign", "+5", true, 5},
      {"fraction truncates", "7.9", true, 7},
      {"negative fraction truncates toward zero", "-2.5", true, -2},
      {"leading zeros", "007", true, 7},
      {"trailing letters", "12abc", false, 12},
      {"empty", "", false, 0},
      {"sign alone", "-", false, 0},
      {"plus alone", "+", false, 0},
      {"point without fraction digits", "5.", false, 5},
      {"point without integer digits", ".5", false, 0},
      {"two points", "1.2.3", false, 1},
      {"leading blank", " 5", false, 0},
      {"trailing blank", "5 ", false, 5},
      {"exponent", "1e5", false, 1},
      {"double sign", "--5", false, 0},
      {"letters", "Ct", false, 0},
      {"comma decimal", "3,5", false, 3},
      {"int64 max", "9223372036854775807", true, INT64_MAX},
      {"int64 min", "-9223372036854775808", true, INT64_MIN},
      {"one past max saturates", "9223372036854775808", true, INT64_MAX},
      {"one past min saturates", "-9223372036854775809", true, INT64_MIN},
      {"hundreds of digits saturate", std::string(300, '9'), true, INT64_MAX},
      {"hundreds of negative digits saturate", "-" + std::string(300, '7') + ".5", true, INT64_MIN},
      {"seven digits", "1234567", true, 1234567},
      {"eight digits", "12345678", true, 12345678},
      {"nine digits", "123456789", true, 123456789},
      {"eighteen digits", "123456789012345678", true, 123456789012345678},
      {"nineteen digits", "1234567890123456789", true, 1234567890123456789},
      {"eight digits then letters", "87654321xyz", false, 87654321},
      {"short number then long text", "42 is the answer", false, 42},
      {"digits after a long fraction", "1.2345678901234", true, 1},
      {"eight digit fraction", "12345678.12345678", true, 12345678},
      {"sign then eight digits", "-00000012", true, -12},
      {"digit, point, letters", "9.x", false, 9},
      {"NUL inside",
       std::string("12\0"
                   "3",
                   4),
       false, 12},
      {"high byte",
       "\xff"
       "1",
       false, 0},
  };
  for (const NumberRow& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(IsNumeric(row.text), row.numeric);
    EXPECT_EQ(FieldValue(row.text), row.value);
    // ReadNumberField must give the same pair as the two separate calls, so a rule changed in one
    // path but not the other fails here.
    const NumberField both = ReadNumberField(row.text);
    EXPECT_EQ(both.numeric, row.numeric);
    EXPECT_EQ(both.value, row.value);
  }
}

}  // namespace
