#pragma once

#include <string>

#include "report/activity_report.h"

// The whole report as one self-contained page: inline CSS and SVG, no script and nothing
// loaded from elsewhere, well-formed as XML too. At the top the folder, when the report was
// made, what was drawn, and the scan summary of every file as the scan log gives it (with
// the channels without counts); then the legend and one panel per numbered monitor, or the
// reason its file could not be read.
std::string ActivityReportPage(const ActivityReport& report);
