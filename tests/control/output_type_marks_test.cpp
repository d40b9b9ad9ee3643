/*
 * Tests the output-type popup: FillOutputTypeRows builds its rows from the scanned types,
 * ApplyOutputTypeChoice returns new rows after a click on one row, and CollectMarkedTypes reads
 * the marked type names back. A marked row starts with "+ " and an unmarked one with three spaces.
 * With two or more types, the last two rows are All and a row that reads Select or None. Names
 * holding "tube", in any letter case, are chosen alone.
 */
#include "control/output_type_marks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Rows = std::vector<std::string>;

// The popup after a scan that found Pn, Ct and Ct tube (sorted by the controller).
Rows ScannedThreeTypes() { return FillOutputTypeRows({"Ct", "Ct tube", "Pn"}).rows; }

// Applies each choice to the rows that the previous choice returned, as successive clicks would.
Rows Choose(Rows rows, std::initializer_list<int> choices, bool single = false) {
  for (const int c : choices) rows = ApplyOutputTypeChoice(rows, c, single);
  return rows;
}

TEST(FillOutputTypeRows, OffersTypesByCount) {
  const struct {
    const char* name;
    std::vector<std::string> types;
    Rows rows;
    int selected;
  } cases[] = {
      {"no type offers Ct marked", {}, {"+ Ct"}, 0},
      {"one type comes marked", {"Pn"}, {"+ Pn"}, 0},
      {"two or more come unmarked with All and Select",
       {"Ct", "Ct tube", "Pn"},
       {"   Ct", "   Ct tube", "   Pn", "All", "Select"},
       4},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    const OutputTypeRows filled = FillOutputTypeRows(row.types);
    EXPECT_EQ(filled.rows, row.rows);
    // selectedRow is the row that starts highlighted: the lone type, or Select when there are
    // several types.
    EXPECT_EQ(filled.selectedRow, row.selected);
  }
}

// Rows 0 to 2 are Ct, Ct tube and Pn, row 3 is All, and row 4 is Select or None. For example, with
// {0, 2, 1}, Ct and Pn get marked, then choosing Ct tube drops both marks and marks it alone.
TEST(ApplyOutputTypeChoice, MarksFollowTheChoices) {
  const struct {
    const char* name;
    std::initializer_list<int> choices;
    bool single;
    Rows rows;
  } cases[] = {
      {"Select changes nothing", {4}, false, {"   Ct", "   Ct tube", "   Pn", "All", "Select"}},
      {"Ct then Pn are both marked", {0, 2}, false, {"+ Ct", "   Ct tube", "+ Pn", "All", "None"}},
      {"a tube type is chosen alone", {0, 2, 1}, false, {"   Ct", "+ Ct tube", "   Pn", "All", "None"}},
      {"a plain type removes the tube mark", {0, 2, 1, 0}, false, {"+ Ct", "   Ct tube", "   Pn", "All", "None"}},
      {"All marks every type but tubes", {1, 3}, false, {"+ Ct", "   Ct tube", "+ Pn", "All", "None"}},
      {"None removes every mark", {3, 4}, false, {"   Ct", "   Ct tube", "   Pn", "All", "Select"}},
      {"a marked type chosen again changes nothing", {0, 0}, false, {"+ Ct", "   Ct tube", "   Pn", "All", "None"}},
      {"single choice keeps one mark", {0, 2}, true, {"   Ct", "   Ct tube", "+ Pn", "All", "None"}},
      {"single choice: All only unmarks", {0, 3}, true, {"   Ct", "   Ct tube", "   Pn", "All", "None"}},
      {"single choice: None stays None", {0, 4}, true, {"   Ct", "   Ct tube", "   Pn", "All", "None"}},
      {"single choice on the selected Select row", {4}, true, {"   Ct", "   Ct tube", "   Pn", "All", "None"}},
      {"a row outside the popup changes nothing", {7, -1}, false, {"   Ct", "   Ct tube", "   Pn", "All", "Select"}},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(Choose(ScannedThreeTypes(), row.choices, row.single), row.rows);
  }
}

TEST(ApplyOutputTypeChoice, IgnoresLetterCaseOfTubeAndKeepsLayoutRows) {
  // CT TUBE is recognised as a tube type despite its letter case, so choosing it clears Pn's mark.
  EXPECT_EQ(Choose({"   CT TUBE", "   Ct", "+ Pn"}, {0}), (Rows{"+ CT TUBE", "   Ct", "   Pn"}));
  const Rows layout = {"Monitor Counts", "Monitor Moves", "Tube Counts"};
  EXPECT_EQ(Choose(layout, {0}), layout);
  // "Tube Counts" holds "tube", so it is a single choice; having no marker it stays as it is.
  EXPECT_EQ(Choose(layout, {2}), layout);
}

TEST(CollectMarkedTypes, TakesMarkedRowsInOrder) {
  EXPECT_EQ(CollectMarkedTypes({"+ Ct", "   Ct tube", "+ Pn", "All", "None"}), (Rows{"Ct", "Pn"}));
  EXPECT_EQ(CollectMarkedTypes({"   Ct", "   Pn", "All", "Select"}), Rows{});
  // The "+ " marker is dropped, and the name keeps its inner space.
  EXPECT_EQ(CollectMarkedTypes({"+ Ct tube"}), Rows{"Ct tube"});
  EXPECT_EQ(CollectMarkedTypes({"Monitor Counts", "Tube Dwell"}), Rows{});
}

}  // namespace
