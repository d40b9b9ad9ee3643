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
      {"equal", "Ct", "Ct", true, true},
      {"different", "Ct", "Pn", false, false},
      {"letter case counts", "Ct", "CT", false, false},
      {"agree in 8 characters", "Ct tube1", "Ct tube2", false, false},
      {"agree in first 8 of longer texts", "ABCDEFGHx", "ABCDEFGHy", true, true},
      {"filler makes Ct equal Ct123456", "Ct", "Ct123456", true, false},
      {"prefix is not equal", "Ct", "Ct tube", false, false},
      {"empty and filler", "", "12345678", true, false},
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
