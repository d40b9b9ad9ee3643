/*
 * Tests case-insensitive comparing and finding that folds only A–Z to a–z and compares every other
 * byte exactly, so the result does not depend on the locale. Find returns the offset of the first
 * match or npos. An empty needle is found at 0, even in an empty text.
 */
#include "model/ascii_case.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

TEST(AsciiCase, FoldsOnlyAsciiLettersWhateverTheLocale) {
  // Under a Latin-1 locale std::tolower folds 0xC4 to 0xE4; these helpers never do.
  struct Row {
    const char* name;
    std::string_view a, b;
    bool equal;
  };
  // '@' and '[' sit just outside A–Z, and '`' and '{' just outside a–z. A fold by a fixed offset
  // over a wider range would wrongly match them.
  const Row rows[] = {
      {.name = "letters", .a = "MAR", .b = "mar", .equal = true},
      {.name = "digits and signs", .a = "08:30-X", .b = "08:30-x", .equal = true},
      {.name = "bytes above ASCII", .a = "\xC4", .b = "\xE4", .equal = false},
      {.name = "neighbours of the letters", .a = "@[", .b = "`{", .equal = false},
      {.name = "lengths differ", .a = "Mar", .b = "Ma", .equal = false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(AsciiEqualIgnoringCase(row.a, row.b), row.equal);
  }
}

TEST(AsciiCase, FindsAWordInAnyCase) {
  EXPECT_EQ(AsciiFindIgnoringCase("TA Tube", "tube"), 3U);
  EXPECT_EQ(AsciiFindIgnoringCase("Select All", "ALL"), 7U);
  EXPECT_EQ(AsciiFindIgnoringCase("Ct", "tube"), std::string_view::npos);
  EXPECT_EQ(AsciiFindIgnoringCase("tub", "tube"), std::string_view::npos);
  EXPECT_EQ(AsciiFindIgnoringCase("any", ""), 0U);
  EXPECT_EQ(AsciiFindIgnoringCase("", ""), 0U);
}

}  // namespace
