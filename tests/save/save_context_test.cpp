/*
 * Checks how chosen output types become a SaveContext (output mode, type tag, trimmed type list
 * and the keys matched to it), how output file base names are built, and how RoundedQuotient
 * rounds. Each table test runs its rows in order under a SCOPED_TRACE of the row's name or
 * numbers, so a failure points at its row.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "save/bin_loop.h"
#include "save/save_context.h"

namespace {

// One case for NormaliseOutputTypes: the chosen texts and channel-files flag go in; the mode, tag
// and rewritten type list are what the call must give back.
struct NormaliseRow {
  const char* name;
  std::vector<std::string> chosen;
  bool channelFiles;
  OutputMode mode;
  std::string tag;
  std::vector<std::string> types;
};

TEST(NormaliseOutputTypes, ChoosesModeTagAndList) {
  const std::vector<NormaliseRow> rows = {
      {"nothing chosen is Ct", {}, false, OutputMode::Monitor, "Ct", {"Ct"}},
      {"one type", {"Ct"}, false, OutputMode::Monitor, "Ct", {"Ct"}},
      {"two types join", {"Ct", "Pn"}, false, OutputMode::Monitor, "CtPn", {"Ct", "Pn"}},
      {"three name first and last", {"Ct", "Mv", "Pn"}, false, OutputMode::Monitor, "Ct_Pn", {"Ct", "Mv", "Pn"}},
      {"entries are trimmed", {" Ct ", "Pn "}, false, OutputMode::Monitor, "CtPn", {"Ct", "Pn"}},
      {"tube first makes a tube pass", {"Ct tube", "Pn"}, false, OutputMode::Tube, "Ct", {"Ct"}},
      {"tube in any case", {"TA TUBE"}, false, OutputMode::Tube, "TA", {"TA"}},
      {"only the first tube goes", {"tubetube"}, false, OutputMode::Tube, "tube", {"tube"}},
      {"tube later is a monitor type", {"Ct", "Pn tube"}, false, OutputMode::Monitor, "CtPn tube", {"Ct", "Pn tube"}},
      {"channel files keep the first", {"Ct", "Pn"}, true, OutputMode::Channel, "Ct", {"Ct"}},
      {"channel files keep tube text", {"Ct tube"}, true, OutputMode::Channel, "Ct tube", {"Ct tube"}},
  };
  for (const NormaliseRow& row : rows) {
    SCOPED_TRACE(row.name);
    // The copy is passed because NormaliseOutputTypes rewrites the vector it is given, and the
    // check below expects that vector to match the context's own list.
    std::vector<std::string> types = row.chosen;
    const SaveContext context = NormaliseOutputTypes(types, row.channelFiles);
    EXPECT_EQ(context.mode, row.mode);
    EXPECT_EQ(context.typeTag, row.tag);
    EXPECT_EQ(types, row.types);
    EXPECT_EQ(context.types, row.types);
    ASSERT_EQ(context.keys.size(), row.types.size());
    // The keys run parallel to the kept types, each one the TypeKeyOfText of the text at the same
    // index.
    for (std::size_t i = 0; i < row.types.size(); ++i) EXPECT_EQ(context.keys[i], TypeKeyOfText(row.types[i]));
  }
}

// Of 105 chosen types T0 to T104, the list keeps only 100, yet the tag still joins the first with
// T104, the last one chosen.
TEST(NormaliseOutputTypes, KeepsAtMostHundredMonitorTypesButTagsTheLastChosen) {
  std::vector<std::string> types;
  for (int i = 0; i < 105; ++i) types.push_back("T" + std::to_string(i));
  const SaveContext context = NormaliseOutputTypes(types, false);
  EXPECT_EQ(types.size(), 100u);
  EXPECT_EQ(context.typeTag, "T0_T104");
  EXPECT_EQ(ActiveRowCount(context), 100);
}

// The type goes into the name only when the flag is set, and monitor numbers are padded to three
// digits. Monitor 121 becomes "LC", or "DayLight" with no type in Channel mode. An empty run name
// leaves just the type and monitor.
TEST(OutputBaseName, NamesMonitorsAndTheLightController) {
  EXPECT_EQ(OutputBaseName("RunA", "Ct", false, OutputMode::Monitor, 7), "RunAM007");
  EXPECT_EQ(OutputBaseName("RunA", "Ct", true, OutputMode::Monitor, 7), "RunACtM007");
  EXPECT_EQ(OutputBaseName("RunA", "Ct", true, OutputMode::Tube, 120), "RunACtM120");
  EXPECT_EQ(OutputBaseName("RunA", "Ct", false, OutputMode::Monitor, 121), "RunALC");
  EXPECT_EQ(OutputBaseName("RunA", "Ct", true, OutputMode::Monitor, 121), "RunACtLC");
  EXPECT_EQ(OutputBaseName("RunA", "Ct", false, OutputMode::Channel, 121), "RunADayLight");
  EXPECT_EQ(OutputBaseName("", "Ct", true, OutputMode::Monitor, 1), "CtM001");
}

TEST(RoundedQuotient, RoundsHalvesAwayFromZero) {
  struct Row {
    std::int64_t value, count, expected;
  };
  // Worked halves: 7/2 is 3.5 and gives 4, -7/2 gives -4, 6/4 is 1.5 and gives 2, and -1/3 is
  // about -0.33 and gives 0.
  const Row rows[] = {{7, 2, 4},  {5, 2, 3}, {4, 3, 1}, {5, 3, 2}, {-7, 2, -4}, {-2, 3, -1},
                      {-1, 3, 0}, {9, 1, 9}, {0, 4, 0}, {6, 4, 2}, {-6, 4, -2}};
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.value) + "/" + std::to_string(row.count));
    EXPECT_EQ(RoundedQuotient(row.value, row.count), row.expected);
  }
}

}  // namespace
