/*
 * Checks how the column 8 text of a line becomes a monitor data type, and the two 8-byte keys that
 * tell types apart. The scan's list key fills short texts with a filler and keeps blanks; the
 * save's key trims first. A line's key, computed without building the text, must agree with the
 * key of the text MonitorDataType builds. The same file checks TrimBlanks and SpellingMemo, a memo
 * of the last four short spellings and their values.
 */
#include "model/data_type.h"

#include <gtest/gtest.h>

#include <string>

#include "model/spelling_memo.h"

namespace {

// tube is the tube number from the line; withSuffix asks for the tube suffix, which the rows show
// only a tube above zero gets.
struct TypeRow {
  const char* name;
  const char* column8;
  std::int64_t tube;
  bool withSuffix;
  const char* type;
};

TEST(MonitorDataType, ReadsColumn8) {
  const TypeRow rows[] = {
      {"zero reads as Ct", "0", 0, false, "Ct"},
      {"zero with tube 2 in the scan", "0", 2, true, "Ct tube"},
      {"zero with tube 2 in the save pass", "0", 2, false, "Ct"},
      {"blank and zero is not zero", " 0", 0, true, "0"},
      {"blanks trimmed", " \tPn  ", 0, false, "Pn"},
      {"suffix before trimming keeps inner blanks", "Ct  ", 3, true, "Ct   tube"},
      {"tube 0 gets no suffix", "Ct", 0, true, "Ct"},
      {"negative tube gets no suffix", "Ct", -1, true, "Ct"},
      {"empty", "", 0, true, ""},
      {"long type kept whole", "LongTypeName", 0, false, "LongTypeName"},
  };
  for (const TypeRow& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(MonitorDataType(row.column8, row.tube, row.withSuffix), row.type);
  }
}

// The scan's list key compares the first 8 bytes after a filler; the save's key compares
// the trimmed text's first 8 bytes.
TEST(TypeKeys, TellTypesApartEachByItsOwnRule) {
  // As the rows show, only the first 8 bytes count, and a short text matches a longer one whose
  // extra bytes are the filler's. Blanks around the text change only the list key.
  const struct {
    const char* name;
    const char* a;
    const char* b;
    bool sameListKey;
    bool sameKey;
  } rows[] = {
      {.name = "equal", .a = "Ct", .b = "Ct", .sameListKey = true, .sameKey = true},
      {.name = "different", .a = "Ct", .b = "Pn", .sameListKey = false, .sameKey = false},
      {.name = "letter case counts", .a = "Ct", .b = "CT", .sameListKey = false, .sameKey = false},
      {.name = "agree in 8 characters", .a = "Ct tube1", .b = "Ct tube2", .sameListKey = false, .sameKey = false},
      {.name = "agree in first 8 of longer texts",
       .a = "ABCDEFGHx",
       .b = "ABCDEFGHy",
       .sameListKey = true,
       .sameKey = true},
      {.name = "filler makes Ct equal Ct123456", .a = "Ct", .b = "Ct123456", .sameListKey = true, .sameKey = false},
      {.name = "prefix is not equal", .a = "Ct", .b = "Ct tube", .sameListKey = false, .sameKey = false},
      {.name = "empty and filler", .a = "", .b = "12345678", .sameListKey = true, .sameKey = false},
      {.name = "blanks count in the list key only", .a = " Ct", .b = "Ct", .sameListKey = false, .sameKey = true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(TypeListKeyOfText(row.a) == TypeListKeyOfText(row.b), row.sameListKey);
    EXPECT_EQ(TypeKeyOfText(row.a) == TypeKeyOfText(row.b), row.sameKey);
  }
}

TEST(TypeKeys, TheSavesKeyTrimsAndCutsToEightBytes) {
  EXPECT_EQ(TypeKeyOfText("  Ct\t"), TypeKeyOfText("Ct"));
  EXPECT_EQ(TypeKeyOfText("Ct tube"), TypeKeyOfText(" Ct tube "));
  EXPECT_NE(TypeKeyOfText("Ct"), TypeKeyOfText("Ct tube"));
  EXPECT_NE(TypeKeyOfText(""), TypeKeyOfText("Ct"));
  EXPECT_EQ(TypeKeyOfText(""), TypeKey{0});
  // A line's key reads "0" as "Ct" and adds no tube suffix.
  EXPECT_EQ(TypeKeyOfLine("0"), TypeKeyOfText("Ct"));
  EXPECT_EQ(TypeKeyOfLine(" Pn\t"), TypeKeyOfText("Pn"));
  // Only a bare "0" is read as "Ct": with a leading blank it stays the text "0", so its key
  // differs.
  EXPECT_NE(TypeKeyOfLine(" 0"), TypeKeyOfText("Ct"));
}

// The scan's allocation-free key of a line must agree with the type text its list stores.
TEST(TypeKeys, TheScansLineKeyMatchesTheTypeText) {
  struct Row {
    const char* column8;
    std::int64_t tube;
  };
  const Row rows[] = {{"0", 0},        {"0", 2},    {"Ct", 0},  {"Ct", 3},       {" 0", 0},        {" Ct ", 0},
                      {" Ct ", 1},     {"", 0},     {"", 4},    {"   ", 5},      {"LongType1", 0}, {"LongType2", 9},
                      {"ABCDEFGH", 0}, {"Pn\t", 0}, {"TA", 32}, {"12345678", 0}, {"1", 0},         {"CtCt1234", 0}};
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string("'") + row.column8 + "' tube " + std::to_string(row.tube));
    // The text is built with the suffix, as the scan's list stores it, so the key from the raw
    // column must take the same "0" reading and tube suffix into account.
    const std::string text = MonitorDataType(row.column8, row.tube, true);
    EXPECT_EQ(TypeListKeyOfLine(row.column8, row.tube), TypeListKeyOfText(text));
  }
  // "Ct" keys as "Ct123456", so a type written out that way is the same type.
  EXPECT_EQ(TypeListKeyOfText("Ct"), TypeListKeyOfText("Ct123456"));
  EXPECT_NE(TypeListKeyOfText("Ct"), TypeListKeyOfText("Ct tube"));
  // Both names share their first 8 bytes, "LongType", so the list key cannot tell them apart.
  EXPECT_EQ(TypeListKeyOfText("LongType1"), TypeListKeyOfText("LongType2"));
}

TEST(TrimBlanks, RemovesSpacesAndTabsOnly) {
  EXPECT_EQ(TrimBlanks(" \t a b \t "), "a b");
  // Only spaces and tabs go: a carriage return at the end is kept.
  EXPECT_EQ(TrimBlanks(" \r"), "\r");
  EXPECT_EQ(TrimBlanks("   "), "");
}

}  // namespace

// The memo holds at most four spellings of up to 8 bytes and finds them by exact bytes; a fifth
// pushes out the oldest.
TEST(SpellingMemo, KeepsTheLastFourSpellingsByTheirExactBytes) {
  SpellingMemo<int> memo;
  memo.Keep("Ct", 0);
  memo.Keep("Pn", 1);
  memo.Keep("0", 0);
  ASSERT_NE(memo.Find("Ct"), nullptr);
  EXPECT_EQ(*memo.Find("Pn"), 1);
  EXPECT_EQ(memo.Find("ct"), nullptr);   // letter case is part of a spelling
  EXPECT_EQ(memo.Find("Ct "), nullptr);  // so are blanks
  memo.Keep("123456789", 2);             // longer than 8 bytes: never kept
  EXPECT_EQ(memo.Find("123456789"), nullptr);
  memo.Keep("Rt", 3);
  memo.Keep("Dt", 4);  // the fifth: "Ct", the oldest, goes
  EXPECT_EQ(memo.Find("Ct"), nullptr);
  EXPECT_EQ(*memo.Find("Dt"), 4);
}

// Keeping a spelling already held with a different value leaves both values findable; Find with a
// test on the value picks between them.
TEST(SpellingMemo, OneSpellingMayBeKeptWithTwoValues) {
  SpellingMemo<bool> tubes;
  tubes.Keep("Ct", false);
  EXPECT_EQ(tubes.Find("Ct", [](bool tube) { return tube; }), nullptr);
  tubes.Keep("Ct", true);
  EXPECT_NE(tubes.Find("Ct", [](bool tube) { return tube; }), nullptr);
  EXPECT_NE(tubes.Find("Ct", [](bool tube) { return !tube; }), nullptr);
}
