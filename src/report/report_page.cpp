/*
 * Builds the whole report page as one HTML string. The head holds the fixed style sheet, one fill
 * class per activity level and the overview's style. The body holds the folder and the time the
 * report was made, then the overview, the drawing notes, the scan summary table and one section
 * per numbered monitor. ActivityReportPage sets that order, and every helper appends to the same
 * string. Monitor sections are built in parallel into strings of their own, with room reserved
 * from SectionRoom estimates, and are joined in item order. A section that throws is recorded, and
 * its exception is rethrown once the run ends.
 */
#include "report/report_page.h"

#include <exception>
#include <string_view>
#include <vector>

#include "base/path_text.h"
#include "model/monitor_file.h"
#include "model/time_texts.h"
#include "report/activity_panel.h"
#include "report/colour_scale.h"
#include "report/markup_text.h"
#include "report/overview.h"
#include "report/rhythm_panel.h"
#include "report/svg_text.h"
#include "run/monitor_pool.h"

namespace {

// The class names here are the ones the helpers and figure code write (failure, dead, plit, pdark,
// gap, asleep and so on), so renaming a class needs the same change on both sides.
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
.ch,.side,.rowdate,.yaxis{font-size:14px;text-anchor:end;fill:#444}
.axis,.axistitle,.chx{font-size:14px;text-anchor:middle;fill:#333}
.key,.keytitle,.charttitle{font-size:14px;fill:#333}
.quiet{font-size:14px;fill:#b00000}
.dead{color:#b00000}
.plit{fill:#fff3bf}
.pdark{fill:#c9cfe0}
.bar{fill:#1d2540}
.spread{fill:#7f8fbf;fill-opacity:0.45}
.mean{fill:none;stroke:#1d2540;stroke-width:2}
.asleep{fill:#3b5bdb}
.sleeplight{fill:#f0b400}
.sleepdark{fill:#1d2540}
.tick{stroke:#666;stroke-width:1;fill:none}
.cells,.actogram-cells{image-rendering:pixelated}
.strip{fill:#f2f2f2}
.gap,.nolight{fill:#d4d4d4}
.err{fill:#e0191f}
.lit{fill:#ffd43b}
.dark{fill:#1d2540}
.dusk{fill:#9c8c5a}
section{break-inside:avoid;page-break-inside:avoid}
section{content-visibility:auto;contain-intrinsic-size:auto 1900px}
@media print{body{max-width:none;margin:0}@page{size:A4 landscape;margin:10mm}}
)";

// Counted in the room AppendPanels reserves, so the final append needs no further growth.
constexpr std::string_view kPageEnd = "</body>\n</html>\n";

// One rule ".a<level>" for each level from 0 to kActivityLevels - 1, each filled with
// ActivityLevelColour of that level.
std::string LevelStyle() {
  std::string style;
  for (int level = 0; level < kActivityLevels; ++level) {
    style += ".a" + std::to_string(level) + "{fill:" + ActivityLevelColour(level) + "}\n";
  }
  return style;
}

// The date and time texts joined by two spaces, the same form the CSV writes for last_count.
std::string DateAndTime(std::int64_t seconds) {
  const DateTimeTexts texts = SplitSeconds2String(seconds);
  return texts.date + "  " + texts.time;
}

// "M7" or "LC", as the scan log heads its lines.
std::string FileLabel(int monitor) {
  // The label is also the id of the monitor's section, which the summary's links point to.
  return monitor == kLightControllerMonitor ? std::string("LC") : "M" + std::to_string(monitor);
}

// A number cell is right-aligned through class "n". The markup goes in as given, so the caller
// must escape any text first.
std::string Cell(const std::string& markup, bool number = false) {
  return std::string(number ? "<td class=\"n\">" : "<td>") + markup + "</td>";
}

// Empty for the light controller or when no file had a reading. Otherwise "no readings" without
// recent readings, "none" with no quiet channel, else the quiet channels counted from 1; for
// example, channels {0, 4} give "1, 5".
std::string QuietText(const MonitorActivity& file, const ActivityReport& report) {
  if (file.monitor == kLightControllerMonitor || !report.anyReading) return "";
  if (!file.quiet.recentReadings) return "no readings";
  if (file.quiet.channels.empty()) return "none";
  std::string text;
  for (const int channel : file.quiet.channels) text += (text.empty() ? "" : ", ") + std::to_string(channel + 1);
  return text;
}

// Writes one row of ten cells. The label is a link only when sections are drawn (anyReading) and
// the file is not the light controller, which never gets a section.
void AppendSummaryRow(std::string& page, const MonitorActivity& file, const ActivityReport& report) {
  const std::string label = FileLabel(file.monitor);
  page += "<tr><td>";
  if (file.monitor != kLightControllerMonitor && report.anyReading) {
    page += "<a href=\"#" + label + "\">" + label + "</a>";
  } else {
    page += label;
  }
  page += "</td>";
  // A failed file shows its escaped failure text across the other nine columns.
  if (!file.failure.empty()) {
    page += "<td colspan=\"9\" class=\"failure\">" + MarkupText(file.failure) + "</td></tr>\n";
    return;
  }
  const FileScanTotals& totals = file.totals;
  // A non-positive earliest or latest time fills both date columns with "No date/time".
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
    // The type names are escaped and joined by ", ".
    AppendMarkupText(types, type);
  }
  // The repeated-line count follows the same rule as the link: only numbered monitors, and only
  // when there are readings.
  page += Cell(types) + Cell(QuietText(file, report)) +
          Cell(report.anyReading && file.monitor != kLightControllerMonitor ? std::to_string(file.repeatedLines)
                                                                            : std::string(),
               true) +
          "</tr>\n";
}

// The header names the same ten columns that AppendSummaryRow writes for each file.
void AppendSummary(std::string& page, const ActivityReport& report) {
  page +=
      "<table>\n<tr><th>File</th><th>Earliest</th><th>Latest</th><th>Errors</th><th>Readings</th>"
      "<th>Invalid</th><th>First bad line</th><th>Data types</th><th>Channels without counts, last 24 h</th>"
      "<th>Lines repeating a time stamp</th></tr>\n";
  for (const MonitorActivity& file : report.files) AppendSummaryRow(page, file, report);
  page += "</table>\n";
}

// "07:30" of a time of day.
std::string ClockText(std::int64_t secondOfDay) { return SplitSeconds2String(secondOfDay).time.substr(0, 5); }

// Says where the light phases come from. Declared phases give the lights-on time and the length in
// hours; for example, 43200 s of light prints SvgNumber(12).
void AppendRegime(std::string& page, const ActivityReport& report) {
  const LightPhases& phases = report.phases;
  switch (phases.From()) {
    case LightPhases::Source::kDeclared:
      page += "<p>Light regime as declared: lights on at " + ClockText(phases.LightsOn()) + " for " +
              SvgNumber(static_cast<double>(phases.LightSeconds()) / 3600.0) +
              " h of every day; the light band and the phases follow it.</p>\n";
      return;
    case LightPhases::Source::kLightController:
      // From the controller: the day starts at its most frequent lights-on time. If the light
      // never went on, the day starts at midnight, and AnyLight tells always-on apart from
      // always-dark.
      if (phases.LightWentOn()) {
        page += "<p>Light phases from the light controller's minutes; the day of the figures starts at " +
                ClockText(phases.LightsOn()) + ", when its light went on most often.</p>\n";
      } else {
        page += std::string("<p>Light phases from the light controller's minutes: its light never went on") +
                (phases.AnyLight() ? " (it was on from its first reading)" : ", so every minute is dark") +
                "; the day of the figures starts at midnight.</p>\n";
      }
      return;
    case LightPhases::Source::kNone:
      break;
  }
  // Reached only for kNone. A light controller file that exists but gave no phases means it had no
  // readings of the drawn type.
  page += report.Light() != nullptr
              ? "<p>No light regime is known: the light controller's file gives no readings of this type.</p>\n"
              : "<p>No light regime is known: the folder has no light controller file and none was declared; "
                "no light band is drawn.</p>\n";
}

void AppendDrawing(std::string& page, const ActivityReport& report) {
  const ReportLayout& layout = report.layout;
  // The word "bin" takes no plural only when a cell holds exactly one bin.
  page += "<p>First Bin: " + DateAndTime(layout.startTime) + ", Last Bin: " + DateAndTime(layout.stopTime) +
          ", Bin length (sec): " + std::to_string(layout.binLength) + "; " + std::to_string(layout.columns) +
          " columns of " + std::to_string(layout.binsPerCell) + " bin" + (layout.binsPerCell == 1 ? "" : "s") +
          "; data type ";
  AppendMarkupText(page, report.drawnType);
  // The averaging remark appears only when a light controller file is present.
  page += report.Light() != nullptr ? ", readings summed into each bin (the light controller's averaged).</p>\n"
                                    : ", readings summed into each bin.</p>\n";
  AppendRegime(page, report);
  // actogramBin is in seconds and is shown in whole minutes by integer division; for example, 600
  // gives 10.
  page += "<p>Rhythm: one-minute bins of the same type; the actogram draws two days a row in bins of " +
          std::to_string(report.actogramBin / 60) +
          " minutes, the mean of the channels not dead; a minute is asleep when it lies in a run of at least " +
          std::to_string(kSleepRunMinutes) +
          " minutes without counts, and minutes without readings break a run. Sleep is shown where at least 90% of "
          "the steps between readings are at most a minute and at least " +
          std::to_string(kSleepRunMinutes) +
          " consecutive minutes have readings. A minute lies in the phase that holds at its start. A monitor's "
          "channels are read from its monitor-wide lines (column 7 at 0); lines repeating a time stamp are lines of "
          "the drawn type after the first of their time stamp, whatever their tube, merged into its reading.</p>\n";
  // firstEnd - 60 is the start of the first minute kept, so the text gives the start of the cut
  // range.
  if (report.minutesCut) {
    page += "<p>The rhythm figures cover the last " + std::to_string(kMaxRhythmDays) + " days from " +
            DateAndTime(report.minutes.firstEnd - 60) + ".</p>\n";
  }
}

// The light band of a monitor's panel: the declared phases, else the light controller's
// cells in the monitor's columns, else none.
LightBand BandOf(const MonitorActivity& file, const ActivityReport& report) {
  // Declared phases win over any controller. A missing or failed controller file gives an empty
  // band.
  LightBand band;
  if (report.phases.From() == LightPhases::Source::kDeclared) {
    band.phases = &report.phases;
    return band;
  }
  const MonitorActivity* lightFile = report.Light();
  if (lightFile == nullptr || !lightFile->failure.empty()) return band;
  // The controller's grid is laid out in the report's bins. A monitor drawn at another bin length,
  // or one that has its own light columns, uses its own light grid.
  band.grid = file.ownLight.Columns() > 0 || file.layout.binLength != report.layout.binLength ? &file.ownLight
                                                                                              : &lightFile->grid;
  return band;
}

void AppendOwnLayout(std::string& page, const MonitorActivity& file, const ActivityReport& report) {
  // Only a monitor drawn at a bin length other than the report's gets this note, which gives its
  // reading spacing as the reason.
  if (file.layout.binLength == report.layout.binLength) return;
  page += "<p>Drawn in bins of " + std::to_string(file.layout.binLength) + " s (" +
          std::to_string(file.layout.columns) + " columns of " + std::to_string(file.layout.binsPerCell) + " bin" +
          (file.layout.binsPerCell == 1 ? "" : "s") + "): its readings are about " +
          std::to_string(file.readingSpacing) + " s apart.</p>\n";
}

constexpr std::string_view kTubeLinesOnlyNote =
    "<p class=\"note\">This file holds only tube lines of the drawn type (column 7 above 0): a monitor's channels "
    "are read from its monitor-wide lines (column 7 at 0), so no figures are drawn from it.</p>\n";

// One monitor's section: its panel and rhythm figures, or why its file could not be read.
void AppendMonitorSection(std::string& section, const MonitorActivity& file, const ActivityReport& report,
                          std::int64_t maxCount) {
  // The id equals FileLabel, so the summary's links land on this section. A failure comes first,
  // then the tube-lines-only note, then the panel, and the rhythm figures follow only when a
  // rhythm exists.
  const std::string label = FileLabel(file.monitor);
  section += "<section id=\"" + label + "\"><h2>Monitor " + std::to_string(file.monitor) + "</h2>\n";
  if (!file.failure.empty()) {
    section += "<p class=\"failure\">" + MarkupText(file.failure) + "</p>\n";
  } else if (file.tubeLinesOnly) {
    section += kTubeLinesOnlyNote;
  } else {
    AppendOwnLayout(section, file, report);
    AppendActivityPanel(section, file.grid, file.quiet, file.layout, BandOf(file, report), maxCount);
    if (file.rhythm) AppendRhythmFigures(section, *file.rhythm, report.phases);
  }
  section += "</section>\n";
}

// Room enough for a monitor's section (see AppendMonitorSection).
std::size_t SectionRoom(const MonitorActivity& file) {
  // A reservation estimate: 4 KiB of fixed text, eight bytes per character of failure text to
  // leave room for its markup, plus the panel and rhythm estimates. A low estimate only means the
  // string grows.
  constexpr std::size_t kSectionTextBytes = 4 * 1024;
  std::size_t room = kSectionTextBytes + file.failure.size() * 8 + ActivityPanelRoom(file.layout);
  if (file.rhythm) room += RhythmFiguresRoom(*file.rhythm);
  return room;
}

// The sections are made on the workers, each in a text of its own with room made at once
// (growing a text of many megabytes step by step, each step into fresh memory, costs more
// than writing it), and joined into the page in monitor order as they are done.
void AppendPanels(std::string& page, const ActivityReport& report, std::size_t workers) {
  // One maxCount for all monitors, so every panel and the legend share one colour scale. The
  // legend's light key uses the same test as BandOf: declared phases or a light controller file
  // that did not fail.
  const std::int64_t maxCount = report.MaxCount();
  const MonitorActivity* lightFile = report.Light();
  AppendLegend(
      page, maxCount,
      report.phases.From() == LightPhases::Source::kDeclared || (lightFile != nullptr && lightFile->failure.empty()));
  std::vector<const MonitorActivity*> drawn;
  // The total covers the page so far, the closing tags and every section's estimate. The light
  // controller is skipped because it has no section.
  std::size_t room = page.size() + kPageEnd.size();
  for (const MonitorActivity& file : report.files) {
    if (file.monitor == kLightControllerMonitor) continue;
    drawn.push_back(&file);
    room += SectionRoom(file);
  }
  page.reserve(room);
  std::vector<std::string> sections(drawn.size());
  // Each item writes only its own slots in sections and failures. work returns true on failure to
  // end the run, and the second argument is not used.
  std::vector<std::exception_ptr> failures(drawn.size());  // a failed item ends the run
  OrderedJobs jobs;
  jobs.work = [&](std::size_t item, std::size_t) {
    try {
      sections[item].reserve(SectionRoom(*drawn[item]));
      AppendMonitorSection(sections[item], *drawn[item], report, maxCount);
      return false;
    } catch (...) {
      failures[item] = std::current_exception();
      return true;
    }
  };
  // Swapping with an empty string frees the section's memory once it has been copied into the
  // page, so the two copies are not both held.
  jobs.commit = [&](std::size_t item) {
    page += sections[item];
    std::string().swap(sections[item]);
  };
  RunInItemOrder(drawn.size(), workers, jobs);
  // Rethrows the first failure in item order. The partly built page is a local of
  // ActivityReportPage, so it is dropped with the throw.
  for (const std::exception_ptr& failure : failures) {
    if (failure) std::rethrow_exception(failure);
  }
}

}  // namespace

std::string ActivityReportPage(const ActivityReport& report, std::size_t workers) {
  std::string page;
  // The last component of the folder path, escaped below in both the title and the h1.
  const std::string folderName = PathText(report.folder.filename());
  page +=
      "<!DOCTYPE html>\n<html xmlns=\"http://www.w3.org/1999/xhtml\" lang=\"en\">\n<head>\n<meta charset=\"utf-8\"/>\n";
  page += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"/>\n<title>Activity: ";
  AppendMarkupText(page, folderName);
  page += "</title>\n<style>";
  page += kStyle;
  page += LevelStyle();
  page += OverviewStyle();
  page += "</style>\n</head>\n<body>\n<h1>Activity: ";
  AppendMarkupText(page, folderName);
  page += "</h1>\n<p>Folder: ";
  AppendMarkupText(page, PathText(report.folder));
  page += "</p>\n<p>Made: " + DateAndTime(report.madeAt) + "</p>\n";
  // The state of every animal first; the sections it leads to follow the summary.
  if (report.anyReading) AppendOverview(page, report);
  // No files gives one line and no table. Files without any reading still get the summary table,
  // but no drawing notes and no panels.
  if (report.files.empty()) {
    page += "<p>No monitor files in the range.</p>\n";
  } else if (report.anyReading) {
    AppendDrawing(page, report);
  } else {
    page += "<p>No readings to draw.</p>\n";
  }
  if (!report.files.empty()) AppendSummary(page, report);
  // Sections are drawn only when some file had a reading, matching the summary's links.
  if (report.anyReading) AppendPanels(page, report, workers);
  page += kPageEnd;
  return page;
}
