#pragma once

// The activity report of a folder and its page, built as the batch program builds them,
// over every monitor of the folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "report/activity_report.h"
#include "report/report_page.h"
#include "run/run_state.h"

namespace reporttest {

struct BuiltPage {
  ActivityReport report;
  std::string page;
};

inline BuiltPage BuildPage(const std::filesystem::path& folder, const ReportRequest& request = {}) {
  RunState state;
  OpenRunState(state, "\n");
  ReportRequest over = request;
  over.folder = folder;
  over.monitors = {1, 120};
  BuiltPage built;
  EXPECT_EQ(BuildActivityReport(over, PassSignals(state.ThreadKill), state.Output(), built.report).result,
            PassResult::kComplete);
  built.page = ActivityReportPage(built.report);
  return built;
}

}  // namespace reporttest
