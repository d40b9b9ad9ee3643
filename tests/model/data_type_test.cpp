#include "model/data_type.h"

#include <gtest/gtest.h>

namespace {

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

struct SameRow {
  const char* name;
  const char* a;
  const char* b;
  bool same;
  bool sameKey;
};

TEST(SameMonitorDataType, ComparesTheFirstEightCharacters) {
  const SameRow rows[] = {
      {.name = "equal", .a = "Ct", .b = "Ct", .same = true, .sameKey = true},
      {.name = "different", .a = "Ct", .b = "Pn", .same = false, .sameKey = false},
      {.name = "letter case counts", .a = "Ct", .b = "CT", .same = false, .sameKey = false},
      {.name = "agree in 8 characters", .a = "Ct tube1", .b = "Ct tube2", .same = false, .sameKey = false},
      {.name = "agree in first 8 of longer texts", .a = "ABCDEFGHx", .b = "ABCDEFGHy", .same = true, .sameKey = true},
      {.name = "filler makes Ct equal Ct123456", .a = "Ct", .b = "Ct123456", .same = true, .sameKey = false},
      {.name = "prefix is not equal", .a = "Ct", .b = "Ct tube", .same = false, .sameKey = false},
      {.name = "empty and filler", .a = "", .b = "12345678", .same = true, .sameKey = false},
  };
  for (const SameRow& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(SameMonitorDataType(row.a, row.b), row.same);
    EXPECT_EQ(SameMonitorDataType(row.b, row.a), row.same);
    EXPECT_EQ(MakeTypeKey(row.a) == MakeTypeKey(row.b), row.sameKey);
  }
}

TEST(MakeTypeKey, TrimsAndCutsToEightBytes) {
  EXPECT_EQ(MakeTypeKey("  Ct\t"), MakeTypeKey("Ct"));
  EXPECT_EQ(MakeTypeKey("Ct tube"), MakeTypeKey(" Ct tube "));
  EXPECT_NE(MakeTypeKey("Ct"), MakeTypeKey("Ct tube"));
  EXPECT_NE(MakeTypeKey(""), MakeTypeKey("Ct"));
  EXPECT_EQ(MakeTypeKey(""), TypeKey{0});
}

TEST(TrimBlanks, RemovesSpacesAndTabsOnly) {
  EXPECT_EQ(TrimBlanks(" \t a b \t "), "a b");
  EXPECT_EQ(TrimBlanks(" \r"), "\r");
  EXPECT_EQ(TrimBlanks("   "), "");
}

}  // namespace
