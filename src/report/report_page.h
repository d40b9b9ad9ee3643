#pragma once

#include <cstddef>
#include <string>

#include "report/activity_report.h"

// The whole report as one self-contained page: inline CSS, SVG and PNG pictures (data:
// URIs), no script and nothing loaded from elsewhere, well-formed as XML too. At the top the
// folder and when the report was made; then, when there is something to draw, the overview
// of every channel (see overview.h); what was drawn, and the scan summary of every file as
// the scan log gives it (with the channels without counts); then the legend and one section
// per numbered monitor (id "M<n>"), its panel or the reason its file could not be read.
// Sections are laid out by a browser only when they come into view (content-visibility), so
// that the first screen of a page of many monitors opens at once; printing draws them all. The monitors' sections are
// made on up to workers threads (at least one) and joined in monitor order: the page is the same for any number. Throws
// what making a section threw (resources exhausted).
std::string ActivityReportPage(const ActivityReport& report, std::size_t workers = 1);
