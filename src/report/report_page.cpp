#include "report/report_page.h"

#include "model/monitor_file.h"
#include "model/time_texts.h"
#include "report/activity_panel.h"
#include "report/colour_scale.h"
#include "report/markup_text.h"

namespace {

constexpr const char* kStyle = R"(
body{font-family:"DejaVu Sans",Helvetica,Arial,sans-serif;color:#222;margin:16px auto;max-width:1240px;padding:0 12px}
h1{font-size:20px;margin:0 0 6px}
h2{font-size:15px;margin:18px 0 2px}
p{margin:2px 0;font-size:13px}
table{border-collapse:collapse;font-size:12px;margin:10px 0}
th,td{border:1px solid #bbb;padding:2px 6px;text-align:left;vertical-align:top}
td.n{text-align:right}
th{background:#eee}
.failure{color:#b00000}
svg{display:block;width:100%;height:auto}
svg text{font-family:"DejaVu Sans",Helvetica,Arial,sans-serif}
.ch,.side{font-size:7px;text-anchor:end;fill:#444}
.axis{font-size:9px;text-anchor:middle;fill:#333}
.key,.keytitle{font-size:9px;fill:#333}
.quiet{font-size:8px;fill:#b00000}
.tick{stroke:#666;stroke-width:1;fill:none}
.strip{fill:#f2f2f2}
.gap,.nolight{fill:#d4d4d4}
.err{fill:#e0191f}
.lit{fill:#ffd43b}
.dark{fill:#1d2540}
.dusk{fill:#9c8c5a}
section{break-inside:avoid;page-break-inside:avoid}
@media print{body{max-width:none;margin:0}@page{size:A4 landscape;margin:10mm}}
)";

std::string LevelStyle() {
  std::string style;
  for (int level = 0; level < kActivityLevels; ++level) {
    style += ".a" + std::to_string(level) + "{fill:" + ActivityLevelColour(level) + "}\n";
  }
  return style;
}

std::string DateAndTime(std::int64_t seconds) {
  const DateTimeTexts texts = SplitSeconds2String(seconds);
  return texts.date + "  " + texts.time;
}

// "M7" or "LC", as the scan log heads its lines.
std::string FileLabel(int monitor) {
  return monitor == kLightControllerMonitor ? std::string("LC") : "M" + std::to_string(monitor);
}

std::string Cell(const std::string& markup, bool number = false) {
  return std::string(number ? "<td class=\"n\">" : "<td>") + markup + "</td>";
}

std::string QuietText(const MonitorActivity& file, const ActivityReport& report) {
  if (file.monitor == kLightControllerMonitor || !report.anyReading) return "";
  if (!file.quiet.recentReadings) return "no readings";
  if (file.quiet.channels.empty()) return "none";
  std::string text;
  for (const int channel : file.quiet.channels) text += (text.empty() ? "" : ", ") + std::to_string(channel + 1);
  return text;
}

void AppendSummaryRow(std::string& page, const MonitorActivity& file, const ActivityReport& report) {
  const std::string label = FileLabel(file.monitor);
  page += "<tr><td>";
  if (file.monitor != kLightControllerMonitor && report.anyReading) {
    page += "<a href=\"#" + label + "\">" + label + "</a>";
  } else {
    page += label;
  }
  page += "</td>";
  if (!file.failure.empty()) {
    page += "<td colspan=\"8\" class=\"failure\">" + MarkupText(file.failure) + "</td></tr>\n";
    return;
  }
  const FileScanTotals& totals = file.totals;
  if (totals.earliest > 0 && totals.latest > 0) {
    page += Cell(DateAndTime(totals.earliest)) + Cell(DateAndTime(totals.latest));
  } else {
    page += "<td colspan=\"2\">No date/time</td>";
  }
  page += Cell(std::to_string(totals.errors), true) + Cell(std::to_string(totals.readings), true) +
          Cell(std::to_string(totals.invalid), true) +
          Cell(totals.invalid > 0 ? std::to_string(totals.firstInvalidLine) : std::string(), true);
  std::string types;
  for (const std::string& type : file.types) {
    if (!types.empty()) types += ", ";
    AppendMarkupText(types, type);
  }
  page += Cell(types) + Cell(QuietText(file, report)) + "</tr>\n";
}

void AppendSummary(std::string& page, const ActivityReport& report) {
  page +=
      "<table>\n<tr><th>File</th><th>Earliest</th><th>Latest</th><th>Errors</th><th>Readings</th>"
      "<th>Invalid</th><th>First bad line</th><th>Data types</th><th>Channels without counts, last 24 h</th></tr>\n";
  for (const MonitorActivity& file : report.files) AppendSummaryRow(page, file, report);
  page += "</table>\n";
}

void AppendDrawing(std::string& page, const ActivityReport& report) {
  const ReportLayout& layout = report.layout;
  page += "<p>First Bin: " + DateAndTime(layout.startTime) + ", Last Bin: " + DateAndTime(layout.stopTime) +
          ", Bin length (sec): " + std::to_string(layout.binLength) + "; " + std::to_string(layout.columns) +
          " columns of " + std::to_string(layout.binsPerCell) + " bin" + (layout.binsPerCell == 1 ? "" : "s") +
          "; data type ";
  AppendMarkupText(page, report.drawnType);
  page += ", readings summed into each bin (the light controller's averaged).</p>\n";
}

void AppendPanels(std::string& page, const ActivityReport& report) {
  const MonitorActivity* lightFile = report.Light();
  const ActivityGrid* light = lightFile != nullptr && lightFile->failure.empty() ? &lightFile->grid : nullptr;
  const std::int64_t maxCount = report.MaxCount();
  AppendLegend(page, maxCount, light != nullptr);
  for (const MonitorActivity& file : report.files) {
    if (file.monitor == kLightControllerMonitor) continue;
    const std::string label = FileLabel(file.monitor);
    page += "<section id=\"" + label + "\"><h2>Monitor " + std::to_string(file.monitor) + "</h2>\n";
    if (!file.failure.empty()) {
      page += "<p class=\"failure\">" + MarkupText(file.failure) + "</p>\n";
    } else {
      AppendActivityPanel(page, file.grid, file.quiet, report.layout, light, maxCount);
    }
    page += "</section>\n";
  }
}

}  // namespace

std::string ActivityReportPage(const ActivityReport& report) {
  std::string page;
  const std::string folderName = report.folder.filename().string();
  page +=
      "<!DOCTYPE html>\n<html xmlns=\"http://www.w3.org/1999/xhtml\" lang=\"en\">\n<head>\n<meta charset=\"utf-8\"/>\n";
  page += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"/>\n<title>Activity: ";
  AppendMarkupText(page, folderName);
  page += "</title>\n<style>";
  page += kStyle;
  page += LevelStyle();
  page += "</style>\n</head>\n<body>\n<h1>Activity: ";
  AppendMarkupText(page, folderName);
  page += "</h1>\n<p>Folder: ";
  AppendMarkupText(page, report.folder.string());
  page += "</p>\n<p>Made: " + DateAndTime(report.madeAt) + "</p>\n";
  if (report.files.empty()) {
    page += "<p>No monitor files in the range.</p>\n";
  } else if (report.anyReading) {
    AppendDrawing(page, report);
  } else {
    page += "<p>No readings to draw.</p>\n";
  }
  if (!report.files.empty()) AppendSummary(page, report);
  if (report.anyReading) AppendPanels(page, report);
  page += "</body>\n</html>\n";
  return page;
}
