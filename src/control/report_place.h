#pragma once

#include <filesystem>
#include <string>

// Where a report's page goes. The default page sits beside the input folder as given, as a
// run folder does (beside a link, not beside its target); a page given has its folder
// resolved (a link named as the page is not followed). Whether the page would land inside
// the input folder is judged on resolved paths, so no link can carry it there.
enum class ReportPlaceCheck {
  kUsable,
  kInsideInput,  // would sit in the input folder, where its name could meet a monitor file
  kNoFolder,     // the folder the page would go into is missing
};

struct ReportPlace {
  std::filesystem::path input;  // the input folder, resolved
  std::filesystem::path page;   // the page given, else <input's name as given>-report.html beside it
  ReportPlaceCheck check = ReportPlaceCheck::kUsable;
};

// pageGiven empty: the default page beside the input folder.
ReportPlace PlaceReport(const std::string& inputGiven, const std::string& pageGiven);
