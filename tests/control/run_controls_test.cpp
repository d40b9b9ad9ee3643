/*
 * Replays sequences of window events into a RunControlTracker and checks which of the Save,
 * Preview, Report and bin-range controls it enables. The tracker learns of folder choices,
 * cancelled folder dialogs, pass starts and pass ends. Enabled reports the four flags for the
 * state those calls leave behind. The controls open only after a scan ends with no later folder
 * choice, and while a pass runs only that pass's button stays live, as its Cancel.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/run_controls.h"

namespace {

// What happens in the window, in order. The window's tick only sees a pass's thread end,
// so a complete, cancelled and failed pass are one event: kEnd.
enum class Event { kChoose, kCancelDialog, kScan, kSave, kPreview, kReport, kEnd };

// One scenario: the events applied in order to a new tracker, and the four flags expected after
// the last event.
struct Row {
  const char* name;
  std::vector<Event> events;
  RunControlStates expected;
};

// Value-initialised, so all four controls are off.
constexpr RunControlStates kNone{};
constexpr RunControlStates kSaveOnly{.save = true, .preview = false, .report = false, .binRange = false};
constexpr RunControlStates kPreviewOnly{.save = false, .preview = true, .report = false, .binRange = false};
constexpr RunControlStates kReportOnly{.save = false, .preview = false, .report = true, .binRange = false};
constexpr RunControlStates kAll{.save = true, .preview = true, .report = true, .binRange = true};
// After a scan with no folder in hand: Save and Preview say "Select input data folder".
constexpr RunControlStates kAllButReport{.save = true, .preview = true, .report = false, .binRange = true};

// Maps each event to one tracker call. All four pass kinds go through PassStarted, and kEnd always
// goes to PassEnded.
void Apply(RunControlTracker& tracker, Event event) {
  switch (event) {
    case Event::kChoose:
      tracker.FolderChosen();
      return;
    case Event::kCancelDialog:
      tracker.FolderDialogCancelled();
      return;
    case Event::kScan:
      tracker.PassStarted(RunningPass::kScan);
      return;
    case Event::kSave:
      tracker.PassStarted(RunningPass::kSave);
      return;
    case Event::kPreview:
      tracker.PassStarted(RunningPass::kPreview);
      return;
    case Event::kReport:
      tracker.PassStarted(RunningPass::kReport);
      return;
    case Event::kEnd:
      tracker.PassEnded();
      return;
  }
}

TEST(RunControls, EveryOrderOfEvents) {
  using enum Event;
  // Any folder choice closes the controls until the next scan ends. A choice made during a save or
  // a report leaves that pass's Cancel live until the pass ends, and then nothing is enabled. A
  // cancelled dialog, during or after a pass, reopens everything but Report once the pass has
  // ended; for example, kChoose, kScan, kCancelDialog, kEnd gives kAllButReport.
  const Row rows[] = {
      {.name = "window opened", .events = {}, .expected = kNone},
      {.name = "dialog cancelled, no folder ever", .events = {kCancelDialog}, .expected = kNone},
      {.name = "folder chosen, not scanned", .events = {kChoose}, .expected = kNone},
      {.name = "during a scan", .events = {kChoose, kScan}, .expected = kNone},
      {.name = "scan ended (complete, cancelled or failed)", .events = {kChoose, kScan, kEnd}, .expected = kAll},
      {.name = "another folder chosen after the scan", .events = {kChoose, kScan, kEnd, kChoose}, .expected = kNone},
      {.name = "folder chosen during the scan", .events = {kChoose, kScan, kChoose, kEnd}, .expected = kNone},
      {.name = "folder chosen during the scan, then scanned",
       .events = {kChoose, kScan, kChoose, kEnd, kScan, kEnd},
       .expected = kAll},
      {.name = "dialog cancelled during the scan",
       .events = {kChoose, kScan, kCancelDialog, kEnd},
       .expected = kAllButReport},
      {.name = "dialog cancelled after the scan",
       .events = {kChoose, kScan, kEnd, kCancelDialog},
       .expected = kAllButReport},
      {.name = "cancelled, then the same folder chosen again",
       .events = {kChoose, kScan, kEnd, kCancelDialog, kChoose},
       .expected = kNone},
      {.name = "during a save: Save is its Cancel", .events = {kChoose, kScan, kEnd, kSave}, .expected = kSaveOnly},
      {.name = "during a preview: Preview is its Cancel",
       .events = {kChoose, kScan, kEnd, kPreview},
       .expected = kPreviewOnly},
      {.name = "during a report: Report is its Cancel",
       .events = {kChoose, kScan, kEnd, kReport},
       .expected = kReportOnly},
      {.name = "save ended", .events = {kChoose, kScan, kEnd, kSave, kEnd}, .expected = kAll},
      {.name = "preview ended", .events = {kChoose, kScan, kEnd, kPreview, kEnd}, .expected = kAll},
      {.name = "report ended (complete, cancelled or failed)",
       .events = {kChoose, kScan, kEnd, kReport, kEnd},
       .expected = kAll},
      {.name = "folder chosen during a save keeps its Cancel",
       .events = {kChoose, kScan, kEnd, kSave, kChoose},
       .expected = kSaveOnly},
      {.name = "folder chosen during a save, save ended",
       .events = {kChoose, kScan, kEnd, kSave, kChoose, kEnd},
       .expected = kNone},
      {.name = "folder chosen during a preview, preview ended",
       .events = {kChoose, kScan, kEnd, kPreview, kChoose, kEnd},
       .expected = kNone},
      {.name = "folder chosen during a report keeps its Cancel",
       .events = {kChoose, kScan, kEnd, kReport, kChoose},
       .expected = kReportOnly},
      {.name = "folder chosen during a report, report ended",
       .events = {kChoose, kScan, kEnd, kReport, kChoose, kEnd},
       .expected = kNone},
      {.name = "folder chosen during a report, report ended, then scanned",
       .events = {kChoose, kScan, kEnd, kReport, kChoose, kEnd, kScan, kEnd},
       .expected = kAll},
      {.name = "dialog cancelled during a report",
       .events = {kChoose, kScan, kEnd, kReport, kCancelDialog, kEnd},
       .expected = kAllButReport},
      {.name = "dialog cancelled during a save",
       .events = {kChoose, kScan, kEnd, kSave, kCancelDialog, kEnd},
       .expected = kAllButReport},
  };
  // Each row starts from a fresh tracker. The flags are compared one by one, so a failure names
  // the control that differs.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    RunControlTracker tracker;
    for (const Event event : row.events) Apply(tracker, event);
    // Enabled is read once, after the row's last event.
    const RunControlStates got = tracker.Enabled();
    EXPECT_EQ(got.save, row.expected.save);
    EXPECT_EQ(got.preview, row.expected.preview);
    EXPECT_EQ(got.report, row.expected.report);
    EXPECT_EQ(got.binRange, row.expected.binRange);
  }
}

}  // namespace
