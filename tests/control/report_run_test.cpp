// One report run, as both front ends drive it: where it stops, how it ends, and that no
// page (nor a temporary of one) is left unless it completed.
#include "control/report_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>

#include "platform/temporary_file.h"
#include "run/run_state.h"
#include "support/files.h"
#include "support/temp_folder.h"
#include "support/test_folders.h"

namespace {

namespace fs = std::filesystem;

// One row of the outcome table: a fixture copied into a fresh workspace, an optional set-up, and
// the step and result the run must end with. failure is searched for as a substring of the status
// text, so an empty one matches any status.
struct RunRow {
  const char* name;
  const char* fixture;
  // Steps into the run; the state's ThreadKill is the cancel. May be empty.
  std::function<void(RunState& state, PassHooks& hooks, ReportRunRequest& request)> setUp;
  ReportRunStep endedIn;
  PassResult result;
  std::string failure;  // a part of the failure's text
};

// The files of a folder besides the input folder.
int EntriesBeside(const fs::path& root) {
  // Counts every entry of the root except the one named input. Each bool adds 0 or 1, so a root
  // holding input and the page gives 1.
  int count = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(root)) count += entry.path().filename() != "input";
  return count;
}

TEST(ReportRun, EndsInOneStepWithOneOutcome) {
  // Raising ThreadKill from the first scanned line makes the build the step that sees the cancel.
  const auto cancelWhileBuilding = [](RunState& state, PassHooks& hooks, ReportRunRequest&) {
    hooks.afterScanLine = [&state](int, std::int64_t) { state.ThreadKill = true; };
  };
  // request.entering is called as each step begins, so raising the flag on entering kWrite puts
  // the cancel in the write.
  const auto cancelAtTheWrite = [](RunState& state, PassHooks&, ReportRunRequest& request) {
    request.entering = [&state](ReportRunStep step, MonitorRange) {
      if (step == ReportRunStep::kWrite) state.ThreadKill = true;
    };
  };
  // A throw from a hook ends the run as failed in kBuild, with the exception's text in the status.
  const auto buildThrows = [](RunState&, PassHooks& hooks, ReportRunRequest&) {
    hooks.afterScanLine = [](int, std::int64_t) { throw std::runtime_error("out of memory"); };
  };
  // A folder made at the page's path just before the write makes placing fail with "it is a
  // folder". That folder stays behind, so the empty-root check below skips this row.
  const auto folderAtThePage = [](RunState&, PassHooks&, ReportRunRequest& request) {
    request.entering = [page = request.page](ReportRunStep step, MonitorRange) {
      if (step == ReportRunStep::kWrite) fs::create_directory(page);
    };
  };
  const auto cancelTooLate = [](RunState& state, PassHooks& hooks, ReportRunRequest&) {
    hooks.beforeReportPlaced = [&state] { state.ThreadKill = true; };
  };
  // A page inside a folder that does not exist stops the run at kTargets, with the system's "No
  // such file or directory" in the status.
  const auto pageFolderGone = [](RunState&, PassHooks&, ReportRunRequest& request) {
    request.page = request.page.parent_path() / "gone" / "input-report.html";
  };
  const RunRow rows[] = {
      {"complete", "report-known-cells", nullptr, ReportRunStep::kDone, PassResult::kComplete, ""},
      {"no monitor files", "ui-no-monitors", nullptr, ReportRunStep::kRange, PassResult::kFailed, "No monitor files"},
      {"cancelled while building", "report-known-cells", cancelWhileBuilding, ReportRunStep::kBuild,
       PassResult::kCancelled, ""},
      {"cancelled while writing", "report-known-cells", cancelAtTheWrite, ReportRunStep::kWrite, PassResult::kCancelled,
       ""},
      {"build failed", "report-known-cells", buildThrows, ReportRunStep::kBuild, PassResult::kFailed, "out of memory"},
      {"placing refused", "report-known-cells", folderAtThePage, ReportRunStep::kPlace, PassResult::kFailed,
       "it is a folder"},
      // Past the last look at the cancel the run completes; the front ends say the cancel
      // came too late.
      {"cancelled too late", "report-known-cells", cancelTooLate, ReportRunStep::kDone, PassResult::kComplete, ""},
      {"no temporary can be made", "report-known-cells", pageFolderGone, ReportRunStep::kTargets, PassResult::kFailed,
       "No such file or directory"},
  };
  // Each row gets its own copy of the fixture, a new RunState and default hooks, so no row sees
  // another row's files or flags.
  for (const RunRow& row : rows) {
    SCOPED_TRACE(row.name);
    const zfstest::Workspace workspace(zfstest::DataFolder(row.fixture));
    RunState state;
    OpenRunState(state, "\n");
    PassHooks hooks;
    ReportRunRequest request;
    request.report.folder = workspace.Input();
    request.page = workspace.Root() / "input-report.html";
    // setUp runs after the folder and page are set, so it can capture request.page or replace it.
    if (row.setUp) row.setUp(state, hooks, request);
    // PassSignals links the state's ThreadKill flag with the hooks; this is how a hook that sets
    // ThreadKill cancels the run.
    const ReportRun run = RunReport(request, PassSignals(state.ThreadKill, hooks), state.Output());
    EXPECT_EQ(run.endedIn, row.endedIn);
    EXPECT_EQ(run.end.result, row.result);
    // The status text is streamed on failure, so a mismatch shows what the run reported.
    EXPECT_NE(run.end.status.ToString().find(row.failure), std::string::npos) << run.end.status.ToString();
    // A completed run leaves the page as a regular file and nothing else beside input, so no
    // temporary survived. With no range given, the resolved range here is 1 to 1.
    if (row.result == PassResult::kComplete) {
      EXPECT_TRUE(fs::is_regular_file(request.page));
      EXPECT_EQ(EntriesBeside(workspace.Root()), 1);
      EXPECT_EQ(run.range.min, 1);  // the range the folder holds
      EXPECT_EQ(run.range.max, 1);
    } else if (row.failure != "it is a folder") {
      EXPECT_EQ(EntriesBeside(workspace.Root()), 0);
    }
  }
}

// What a name holds after a run: "earlier" (the text it held), "new" (a page or a table of
// this run), "link" or "missing".
std::string HeldBy(const fs::path& path) {
  // This is checked before exists because exists follows the link; a link to a missing file would
  // otherwise read as missing.
  if (fs::is_symlink(path)) return "link";
  if (!fs::exists(path)) return "missing";
  const std::string text = zfstest::ReadFile(path);
  if (text.starts_with("earlier")) return "earlier";
  // A new page starts with the doctype, and a new table starts with its monitor,channel, header.
  if (text.starts_with("<!DOCTYPE html>") || text.starts_with("monitor,channel,")) return "new";
  // Anything else returns its first 40 characters, so a mismatch shows what was found.
  return "other: " + text.substr(0, 40);
}

// Like RunRow but without a fixture, since every row uses report-known-cells. page and table hold
// the HeldBy word expected for each name after the run.
struct TogetherRow {
  const char* name;
  std::function<void(RunState& state, PassHooks& hooks, ReportRunRequest& request)> setUp;
  ReportRunStep endedIn;
  PassResult result;
  std::string failure;  // a part of the failure's text
  std::string page;     // what the page's name holds afterwards (HeldBy)
  std::string table;
};

// The page and the table replace the earlier ones together or not at all; only a rename
// that fails between them (the page is renamed first) leaves a new page beside an earlier
// table. No temporary stays.
TEST(ReportRun, ThePageAndTheTableArePlacedTogether) {
  // Wraps a step into a set-up that runs it when the write step begins. State and request are
  // captured by reference, so the step acts on this row's live objects.
  const auto atTheWrite = [](std::function<void(RunState&, const ReportRunRequest&)> step) {
    return [step](RunState& state, PassHooks&, ReportRunRequest& request) {
      request.entering = [step, &state, &request](ReportRunStep at, MonitorRange) {
        if (at == ReportRunStep::kWrite) step(state, request);
      };
    };
  };
  const TogetherRow rows[] = {
      {.name = "both written",
       .setUp = nullptr,
       .endedIn = ReportRunStep::kDone,
       .result = PassResult::kComplete,
       .failure = "",
       .page = "new",
       .table = "new"},
      {.name = "cancelled while they are written",
       .setUp = atTheWrite([](RunState& state, const ReportRunRequest&) { state.ThreadKill = true; }),
       .endedIn = ReportRunStep::kWrite,
       .result = PassResult::kCancelled,
       .failure = "",
       .page = "earlier",
       .table = "earlier"},
      {.name = "cancelled as the page takes its name: too late",
       .setUp = [](RunState& state, PassHooks& hooks,
                   ReportRunRequest&) { hooks.beforeReportPlaced = [&state] { state.ThreadKill = true; }; },
       .endedIn = ReportRunStep::kDone,
       .result = PassResult::kComplete,
       .failure = "",
       .page = "new",
       .table = "new"},
      {.name = "the table's name became a link while they were written",
       .setUp = atTheWrite([](RunState&, const ReportRunRequest& request) {
         // Replacing the table with a link mid-run makes placing refuse it while the page keeps
         // its earlier text, so this check happens before either rename.
         fs::remove(request.summary);
         fs::create_symlink("elsewhere.csv", request.summary);
       }),
       .endedIn = ReportRunStep::kPlace,
       .result = PassResult::kFailed,
       .failure = "table.csv: it is a link",
       .page = "earlier",
       .table = "link"},
      {.name = "the table's rename fails after the page's",
       .setUp =
           [](RunState&, PassHooks& hooks, ReportRunRequest& request) {
             // Deletes the table's temporaries just before placing, so the table's rename fails
             // with "No such file or directory" once the page's has succeeded.
             hooks.beforeReportPlaced = [folder = request.summary.parent_path()] {
               // The two-argument IsTemporaryName picks the temporaries made for table.csv and
               // leaves the page's in place.
               for (const std::string& name : zfstest::FileNames(folder)) {
                 if (IsTemporaryName(name, "table.csv")) fs::remove(folder / name);
               }
             };
           },
       .endedIn = ReportRunStep::kPlace,
       .result = PassResult::kFailed,
       .failure = "table.csv: No such file or directory",
       .page = "new",
       .table = "earlier"},
      {.name = "the table's folder is gone before the work",
       .setUp = [](RunState&, PassHooks&,
                   ReportRunRequest& request) { request.summary = request.summary.parent_path() / "gone" / "t.csv"; },
       .endedIn = ReportRunStep::kTargets,
       .result = PassResult::kFailed,
       .failure = "gone: No such file or directory",
       .page = "earlier",
       .table = "earlier"},
  };
  // The page and the table are pre-written with text starting "earlier", so HeldBy can tell an
  // untouched name from a replaced one.
  for (const TogetherRow& row : rows) {
    SCOPED_TRACE(row.name);
    const zfstest::Workspace workspace(zfstest::DataFolder("report-known-cells"));
    const fs::path page = workspace.Root() / "page.html";
    const fs::path table = workspace.Root() / "table.csv";
    zfstest::WriteFile(page, "earlier page");
    zfstest::WriteFile(table, "earlier table");
    RunState state;
    OpenRunState(state, "\n");
    PassHooks hooks;
    ReportRunRequest request;
    request.report.folder = workspace.Input();
    request.page = page;
    request.summary = table;
    if (row.setUp) row.setUp(state, hooks, request);
    const ReportRun run = RunReport(request, PassSignals(state.ThreadKill, hooks), state.Output());
    EXPECT_EQ(run.endedIn, row.endedIn);
    EXPECT_EQ(run.end.result, row.result);
    EXPECT_NE(run.end.status.ToString().find(row.failure), std::string::npos) << run.end.status.ToString();
    EXPECT_EQ(HeldBy(page), row.page);
    EXPECT_EQ(HeldBy(table), row.table);
    // The one-argument IsTemporaryName matches any temporary, and none may remain whatever the
    // ending.
    for (const std::string& name : zfstest::FileNames(workspace.Root())) EXPECT_FALSE(IsTemporaryName(name)) << name;
  }
}

TEST(ReportRun, AGivenRangeIsResolvedAndSetForTheBuild) {
  const zfstest::Workspace workspace(zfstest::DataFolder("report-known-cells"));
  RunState state;
  OpenRunState(state, "\n");
  ReportRunRequest request;
  request.report.folder = workspace.Input();
  request.page = workspace.Root() / "page.html";
  // The inverted range {3, 2} comes back from the run as 3 to 3.
  request.range = MonitorRange{.min = 3, .max = 2};
  const ReportRun run = RunReport(request, PassSignals(state.ThreadKill), state.Output());
  EXPECT_EQ(run.end.result, PassResult::kComplete);
  EXPECT_EQ(run.range.min, 3);
  EXPECT_EQ(run.range.max, 3);
  // The build took the range: monitor 3 and the light controller at most.
  for (const MonitorActivity& file : run.report.files) EXPECT_TRUE(file.monitor == 3 || file.monitor == 121);
}

// A file the scan before the report read and that is gone since fails in its place; a file
// outside the report's range is none of its business.
TEST(ReportRun, AScannedFileGoneSinceFailsInItsPlace) {
  const zfstest::Workspace workspace(zfstest::DataFolder("report-known-cells"));
  RunState state;
  OpenRunState(state, "\n");
  ReportRunRequest request;
  request.report.folder = workspace.Input();
  request.page = workspace.Root() / "page.html";
  request.range = MonitorRange{.min = 1, .max = 3};
  // Monitor 1 is read normally. Monitor2.txt is absent from the fixture, so it fails in its place.
  // Monitor 5 lies outside 1 to 3 and gets no entry.
  request.scannedFiles = {{1, workspace.Input() / "Monitor1.txt"},
                          {2, workspace.Input() / "Monitor2.txt"},
                          {5, workspace.Input() / "Monitor5.txt"}};
  const ReportRun run = RunReport(request, PassSignals(state.ThreadKill), state.Output());
  // ASSERT stops the test here on a mismatch, so the indexing of files below stays in bounds.
  ASSERT_EQ(run.end.result, PassResult::kComplete);
  ASSERT_EQ(run.report.files.size(), 3u);
  EXPECT_EQ(run.report.files[0].monitor, 1);
  EXPECT_EQ(run.report.files[0].failure, "");
  EXPECT_EQ(run.report.files[1].monitor, 2);
  EXPECT_EQ(run.report.files[1].failure, "cannot open Monitor2.txt: no longer in the folder");
  // Monitor 121 is listed after the range's files even though it lies outside 1 to 3.
  EXPECT_EQ(run.report.files[2].monitor, 121);
  // The failure text is also written into the page itself.
  std::ifstream page(request.page);
  const std::string text((std::istreambuf_iterator<char>(page)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("cannot open Monitor2.txt: no longer in the folder"), std::string::npos);
}

// PlaceReportPage judges a page path before any work. Its place check and its target are separate
// results, and Usable needs both.
TEST(ReportRun, APlaceThatCannotTakeThePageIsRefusedBeforeAnyWork) {
  const zfstest::Workspace workspace(zfstest::DataFolder("report-known-cells"));
  const std::string input = workspace.Input().string();
  // A folder named taken.html passes the place check but fails as a target.
  fs::create_directory(workspace.Root() / "taken.html");
  struct PlaceRow {
    const char* name;
    std::string page;
    ReportPlaceCheck check;
    bool targetOk;
  };
  const PlaceRow rows[] = {
      {"default, beside the folder", "", ReportPlaceCheck::kUsable, true},
      {"inside the input folder", input + "/page.html", ReportPlaceCheck::kInsideInput, true},
      {"in a missing folder", (workspace.Root() / "missing" / "page.html").string(), ReportPlaceCheck::kNoFolder, true},
      {"a folder where the page goes", (workspace.Root() / "taken.html").string(), ReportPlaceCheck::kUsable, false},
  };
  for (const PlaceRow& row : rows) {
    SCOPED_TRACE(row.name);
    const ReportPagePlace placed = PlaceReportPage(input, row.page);
    EXPECT_EQ(placed.place.check, row.check);
    EXPECT_EQ(placed.target.IsOk(), row.targetOk);
    EXPECT_EQ(placed.Usable(), row.check == ReportPlaceCheck::kUsable && row.targetOk);
  }
}

}  // namespace
