#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "report/activity_grid.h"
#include "report/light_phases.h"
#include "report/monitor_rhythm.h"
#include "report/report_layout.h"
#include "run/monitor_range.h"
#include "run/pass_end.h"
#include "run/pass_output.h"
#include "run/pass_signals.h"
#include "scan/file_scan.h"

// What a report is asked to do, fixed when it starts.
struct ReportRequest {
  std::filesystem::path folder;       // the input folder; empty: none
  MonitorRange monitors;              // the numbered monitors; the light controller always
  std::int64_t workerCount = 0;       // 0: one worker per hardware thread
  std::optional<std::int64_t> first;  // a time in the first bin; none: the scanned span's start
  std::optional<std::int64_t> last;   // a time in the last bin; none: the scanned span's end
  std::int64_t binLength = 0;         // 0: chosen for the span (ChooseReportLayout)
  std::vector<std::string> types;     // the first one is drawn; empty: chosen from the scan
  // A declared light regime: lights on at lightsOn seconds after midnight for lightSeconds
  // of every day. None: the light controller's file gives the phases, when there is one.
  std::optional<std::int64_t> lightsOn;
  std::optional<std::int64_t> lightSeconds;
  std::int64_t actogramBin = 1800;  // seconds, a multiple of 60 that divides a day
};

// One file of the folder: its scan, as the scan log reports it, and its cells.
struct MonitorActivity {
  int monitor = 0;  // 1..120, or the light controller's 121
  std::filesystem::path file;
  FileScanTotals totals;
  std::vector<std::string> types;  // data types met, with the scan's tube suffix
  std::string failure;             // why the file could not be read; empty when it was
  ActivityGrid grid;
  QuietChannels quiet;
  ReportLayout layout;                  // its columns: the report's, or longer bins when its readings are sparser
  std::int64_t readingSpacing = 0;      // the bin length its readings fill, 0 with fewer than two readings
  ActivityGrid ownLight;                // the light controller in its own columns, when they are not the report's
  std::int64_t repeatedLines = 0;       // lines of the drawn type that repeat the time stamp before them, any tube
  bool tubeLinesOnly = false;           // its lines of the drawn type are all tube lines: nothing is read
  std::optional<MonitorRhythm> rhythm;  // numbered monitors that were read to the end
};

struct ActivityReport {
  std::filesystem::path folder;
  std::int64_t madeAt = 0;  // second count of the local time the report was made
  std::string drawnType;    // the data type whose bins fill the cells
  bool anyReading = false;  // the scan found a reading, or a range was given: panels drawn
  ReportLayout layout;
  LightPhases phases;       // declared, from the light controller, or none
  MinuteRange minutes;      // the minutes of the rhythm figures
  bool minutesCut = false;  // the span was longer than kMaxRhythmDays: its last days only
  std::int64_t actogramBin = 1800;
  std::vector<MonitorActivity> files;  // numbered monitors ascending, then the light controller
  const MonitorActivity* Light() const;
  std::int64_t MaxCount() const;  // over the numbered monitors' cells
};

// The longest span the rhythm figures cover, so that their memory stays bounded.
inline constexpr std::int64_t kMaxRhythmDays = 1000;

// Scans every file of the request's monitors and the light controller in its folder, with
// verification on, by the scan's own file rules; then bins each file once as a preview of
// the first chosen type in Monitor mode (readings summed; the light controller averaged, as
// the save does; a monitor's channels are its monitor-wide lines, column 7 not above 0,
// as in its channel files) into the columns of the layout (of its own, with longer bins, for a monitor
// whose readings are further apart than the layout's bins), and reads the one-minute bins
// of the same type into each numbered monitor's rhythm figures, split by the declared light
// regime or else by the light controller's minutes. The files are worked on the worker
// pool (workerCount), the light controller before the monitors, showing each file's progress
// through output. A file that cannot be read keeps its failure and the others go on. Polls
// the cancel flag: cancelled leaves the report
// unfinished. Fails when there is no input folder ("no input folder"), or with the text of
// an exception (resources exhausted); never for bad input lines. Writes no end text.
PassEnd BuildActivityReport(const ReportRequest& request, const PassSignals& passSignals, const PassOutput& output,
                            ActivityReport& report);

// The type drawn when none is asked for: "Ct" when the scan met it, else the first type
// met, with a tube suffix removed, else "Ct".
std::string DefaultReportType(const std::vector<std::string>& scannedTypes);
