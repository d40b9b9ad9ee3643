#pragma once

#include <filesystem>
#include <string>

// Where a report's page goes. Both paths are made absolute with links resolved (of the
// page only its folder: a link named as the page is not followed), so that the folder's
// name and parent are its own and a page reached through a link cannot land inside the
// input folder.
enum class ReportPlaceCheck {
  kUsable,
  kInsideInput,  // would sit in the input folder, where its name could meet a monitor file
  kNoFolder,     // the folder the page would go into is missing
};

struct ReportPlace {
  std::filesystem::path input;  // the input folder, resolved
  std::filesystem::path page;   // the page given, else <input's name>-report.html beside it
  ReportPlaceCheck check = ReportPlaceCheck::kUsable;
};

// pageGiven empty: the default page beside the input folder.
ReportPlace PlaceReport(const std::string& inputGiven, const std::string& pageGiven);
