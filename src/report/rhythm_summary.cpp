/*
 * Builds the summary CSV with eleven fields per row: one row per channel of each monitor numbered
 * up to kMonitorCount. A channel's figures come from the monitor's rhythm, with per-day values
 * taken over the minutes with readings.
 */
#include "report/rhythm_summary.h"

#include "model/time_texts.h"
#include "report/number_text.h"
#include "report/rhythm_panel.h"

namespace {

std::string Fixed(double value, int decimals) {
  std::string text;
  AppendFixed(text, value, decimals);
  return text;
}

constexpr const char* kSleepUnsupported = "readings too sparse for sleep";

void AppendChannelRow(std::string& csv, const MonitorActivity& file, const MonitorRhythm& rhythm, int channel,
                      bool withPhases) {
  const ChannelRhythm& figures = rhythm.channels[channel];
  // For example, 2880 minutes give 2.0000 days. With zero days every per-day figure is empty.
  const double days = static_cast<double>(rhythm.minutesWithReadings) / kMinutesPerDay;
  const auto perDay = [&](double value) { return days > 0 ? Fixed(value / days, 2) : std::string(); };
  csv += std::to_string(file.monitor) + "," + std::to_string(channel + 1) + "," + Fixed(days, 4) + "," +
         perDay(static_cast<double>(figures.counts)) + ",";
  // When sleep is not shown, the three sleep fields are left empty: ",," here plus the comma
  // below.
  if (rhythm.sleepShown) {
    csv += perDay(static_cast<double>(figures.asleep)) + ",";
    if (withPhases) {
      csv += perDay(static_cast<double>(figures.asleepLight)) + "," + perDay(static_cast<double>(figures.asleepDark));
    } else {
      csv += ",";
    }
  } else {
    csv += ",,";
  }
  csv += ",";
  if (figures.lastCount) {
    const DateTimeTexts texts = SplitSeconds2String(*figures.lastCount);
    csv += texts.date + "  " + texts.time;
  }
  csv += std::string(",") + (figures.dead ? "yes" : "no") + "," + std::to_string(file.repeatedLines) + ",";
  // The remark is written only when there were readings but they do not support sleep.
  if (!rhythm.sleepShown && rhythm.minutesWithReadings > 0) csv += kSleepUnsupported;
  csv += "\n";
}

}  // namespace

std::string RhythmSummaryCsv(const ActivityReport& report) {
  std::string csv =
      "monitor,channel,days,counts_per_day,sleep_min_per_day,sleep_light_min_per_day,sleep_dark_min_per_day,"
      "last_count,dead,repeated_lines,remark\n";
  for (const MonitorActivity& file : report.files) {
    if (file.monitor > kMonitorCount) continue;
    for (int channel = 0; channel < kChannelCount; ++channel) {
      // The tube-lines-only row is checked first, so it needs a rhythm too. A file without a
      // rhythm leaves every figure empty, the repeated-line count included.
      if (file.rhythm && file.tubeLinesOnly) {
        csv += std::to_string(file.monitor) + "," + std::to_string(channel + 1) + ",,,,,,,," +
               std::to_string(file.repeatedLines) + ",tube lines only\n";
      } else if (file.rhythm) {
        AppendChannelRow(csv, file, *file.rhythm, channel, report.phases.Known());
      } else {
        csv += std::to_string(file.monitor) + "," + std::to_string(channel + 1) + ",,,,,,,,,\n";
      }
    }
  }
  return csv;
}
