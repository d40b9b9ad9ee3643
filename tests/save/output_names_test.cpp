// Type texts from the files never steer an output file name: a type that cannot stand in a
// name is refused before anything is created, and no save creates one name twice.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <string_view>

#include "model/display_escape.h"
#include "run/run_state.h"
#include "save/distinct_names_folder.h"
#include "save/file_name_text.h"
#include "save/save_pass.h"
#include "save_test_support.h"

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using savetest::MakeSaveState;
using zfstest::FileNames;
using zfstest::kNine;
using zfstest::MemoryFolder;
using zfstest::TempFolder;

const fs::path kBasic = zfstest::DataFolder("save-basic");

// fits is the result FitsInFileName is expected to give for type.
struct TypeRow {
  const char* name;
  std::string type;
  bool fits;
};

// Both the FitsInFileName test and the save-pass test use these rows. Only the first three fit.
// The NUL row needs the s suffix so the string keeps its NUL byte instead of ending at it.
const TypeRow kTypeRows[] = {
    {.name = "plain", .type = "Ct", .fits = true},
    {.name = "blank inside", .type = "C t", .fits = true},
    {.name = "UTF-8 letter", .type = "\xc2\xb5l", .fits = true},
    {.name = "NUL, as a damaged recording holds", .type = "Ct\0"s, .fits = false},
    {.name = "slash, a path into a subfolder", .type = "Ct/1", .fits = false},
    {.name = "backslash", .type = "Ct\\1", .fits = false},
    {.name = "terminal title sequence", .type = "Ct\x1b]0;x\x07", .fits = false},
    {.name = "line feed", .type = "Ct\n", .fits = false},
    {.name = "colon", .type = "Ct:1", .fits = false},
    {.name = "wildcards and quotes", .type = "C*?\"<>|", .fits = false},
    {.name = "lone high byte", .type = "C\x9b", .fits = false},
};

TEST(FitsInFileName, RefusesWhatCouldTurnANameIntoAPathOrCutItShort) {
  for (const TypeRow& row : kTypeRows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(FitsInFileName(row.type), row.fits);
  }
  // Empty text passes this check, but DistinctNamesFolder still refuses an empty name when a file
  // is created.
  EXPECT_TRUE(FitsInFileName(""));
}

// A save of monitors 1 to 2 of the basic fixture whose one type is the row's text.
struct TypedSave {
  // dir must be declared before folder, because folder is initialised from dir.Path() and members
  // are initialised in declaration order.
  TempFolder dir;
  fs::path folder = dir.Path() / "RunA";
  std::unique_ptr<savetest::SaveState> state;

  TypedSave(const std::string& type, bool typeInName, bool preview) {
    fs::create_directory(folder);
    state = MakeSaveState(kBasic, folder);
    state->choices.monitors.min = 1;
    state->choices.monitors.max = 2;
    state->choices.bins.startTime = kNine + 60;
    state->choices.bins.stopTime = kNine + 120;
    state->choices.outputTypes = {type};
    state->choices.typeInFileName = typeInName;
    state->choices.preview = preview;
  }
};

// A fitting type yields M001, M002 and LC names that carry the type. An unfit one fails the pass
// before any output is created, leaves the folder empty and the log as just "Save error", and
// gives a reason in which the type is escaped.
TEST(SavePassNames, ATypeUnfitForNamesIsRefusedBeforeAnyFileIsCreated) {
  for (const TypeRow& row : kTypeRows) {
    SCOPED_TRACE(row.name);
    TypedSave save(row.type, true, false);
    DiskFolder disk(save.folder, kBasic);
    const PassEnd outcome = savetest::SaveInto(*save.state, disk);
    const std::string log = save.state->Pending.Take().WriteLogString;
    if (row.fits) {
      EXPECT_EQ(outcome.result, PassResult::kComplete) << outcome.status.ToString();
      EXPECT_EQ(FileNames(save.folder),
                (std::set<std::string>{"RunA" + row.type + "M001.txt", "RunA" + row.type + "M002.txt",
                                       "RunA" + row.type + "LC.txt"}));
      continue;
    }
    EXPECT_EQ(outcome.result, PassResult::kFailed);
    EXPECT_FALSE(outcome.outputCreated);
    EXPECT_TRUE(FileNames(save.folder).empty());
    EXPECT_EQ(log, "Save error\n");
    const std::string reason = outcome.status.ToString();
    EXPECT_EQ(reason, "data type \"" + EscapeForDisplay(row.type) + "\": cannot stand in a file name");
    // The reason contains the escaped type, so even the terminal title sequence row must yield
    // text that is safe to display.
    EXPECT_TRUE(IsDisplaySafe(reason)) << reason;
  }
}

// Left out of the names, or in a preview that creates nothing, the type does no harm; the
// log shows a name that carries it escaped.
TEST(SavePassNames, ATypeLeftOutOfTheNamesOrPreviewedIsSavedAndShownEscaped) {
  const std::string type = "Ct\x1b[2J";
  {
    // With typeInFileName false the names drop the type entirely, so the escape sequence never
    // reaches the disk.
    TypedSave save(type, false, false);
    DiskFolder disk(save.folder, kBasic);
    EXPECT_EQ(savetest::SaveInto(*save.state, disk).result, PassResult::kComplete);
    EXPECT_EQ(FileNames(save.folder), (std::set<std::string>{"RunAM001.txt", "RunAM002.txt", "RunALC.txt"}));
  }
  // A preview with the type in the names creates no file, yet its log still names the output. The
  // escape byte must appear there only as the text \x1b.
  TypedSave preview(type, true, true);
  MemoryFolder memory;
  EXPECT_EQ(savetest::SaveInto(*preview.state, memory).result, PassResult::kComplete);
  const std::string log = preview.state->Pending.Take().WriteLogString;
  EXPECT_NE(log.find("\nCt\\x1b[2JM001:  R=0    E=0    S=2"), std::string::npos) << log;
  EXPECT_EQ(log.find('\x1b'), std::string::npos);
  EXPECT_TRUE(memory.files.empty());
}

TEST(DistinctNamesFolder, RefusesASecondCreationAndNamesThatAreNoPlainFileName) {
  MemoryFolder memory;
  DistinctNamesFolder folder(memory);
  std::unique_ptr<OutputSink> sink;
  ASSERT_TRUE(folder.Create("RunACtM001.txt", sink).IsOk());
  ASSERT_TRUE(sink->Write("first").IsOk());
  ASSERT_TRUE(sink->Close().IsOk());
  // Placing a name that was never created fails, and leaves AnyPlaced false.
  EXPECT_FALSE(folder.Place("RunACtM002.txt").IsOk());
  EXPECT_FALSE(folder.AnyPlaced()) << "begun, or failed to take its name, is not created";
  ASSERT_TRUE(folder.Place("RunACtM001.txt").IsOk());
  EXPECT_TRUE(folder.AnyPlaced());

  std::unique_ptr<OutputSink> again;
  const Status twice = folder.Create("RunACtM001.txt", again);
  // A second Create of a name is refused. The sink stays null and the first file's content is
  // untouched.
  EXPECT_EQ(twice.ToString(), "refused to create RunACtM001.txt: this save has created a file of that name already");
  EXPECT_EQ(again, nullptr);
  EXPECT_EQ(memory.files.at("RunACtM001.txt"), "first");
  // Removed since: still never created a second time in the same pass.
  ASSERT_TRUE(folder.Remove("RunACtM001.txt").IsOk());
  EXPECT_FALSE(folder.Create("RunACtM001.txt", again).IsOk());

  // Empty, dot, dot-dot, slash and NUL names are all refused with a null sink and a reason that is
  // safe to display.
  for (const std::string& name : {""s, "."s, ".."s, "RunACt/1M001.txt"s, "RunACt\0M001.txt"s}) {
    SCOPED_TRACE(EscapeForDisplay(name));
    std::unique_ptr<OutputSink> refused;
    const Status created = folder.Create(name, refused);
    EXPECT_FALSE(created.IsOk());
    EXPECT_TRUE(IsDisplaySafe(created.ToString())) << created.ToString();
    EXPECT_EQ(refused, nullptr);
  }
  EXPECT_EQ(memory.files.size(), 0u);  // only the one file, removed again
}

}  // namespace
