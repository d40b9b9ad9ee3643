/*
 * Writes the SVG figures of one monitor's rhythm. The order is a line listing dead channels, then
 * the actogram, the average day and, when sleep is supported, one figure holding the sleep share
 * by time of day above each channel's sleep per day. The charts share one plot geometry
 * (kPlotLeft, kPlotWidth, kChartHeight), and DayBinX maps bins of the day to x. Light phases, when
 * known, shade the bins behind the charts. RhythmFiguresRoom estimates the output size so a caller
 * can reserve room first.
 */
#include "report/rhythm_panel.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "model/time_texts.h"
#include "report/actogram_figure.h"
#include "report/axis_scale.h"
#include "report/number_text.h"
#include "report/run_paths.h"
#include "report/sleep_support.h"
#include "report/svg_text.h"
#include "save/decimal_text.h"

namespace {

constexpr std::int64_t kDay = 86400;
constexpr int kPlotLeft = 110;
constexpr int kPlotWidth = 1000;
constexpr int kChartHeight = 150;

std::string DateAndTime(std::int64_t seconds) {
  const DateTimeTexts texts = SplitSeconds2String(seconds);
  return texts.date + "  " + texts.time;
}

// "07:30" of a time of day.
std::string ClockText(std::int64_t secondOfDay) {
  // The first five characters of the time text give hours and minutes.
  const std::string time = SplitSeconds2String(secondOfDay).time;
  return time.substr(0, 5);
}

// The classes of the shading behind the charts of the day, by index.
constexpr int kPhaseLit = 0;
constexpr int kPhaseDark = 1;
// The index is the value the run function returns for each bin.
constexpr std::array<std::string_view, 3> kShadeClasses = {"plit", "pdark", "gap"};

// The viewBox is always kFigureWidth wide, and the style sheet scales it to the page width.
void OpenFigure(std::string& page, std::string_view cls, int height) {
  page += "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"";
  page += cls;
  page += "\" viewBox=\"0 0 ";
  AppendDecimal(page, kFigureWidth);
  page += ' ';
  AppendDecimal(page, height);
  page += "\" role=\"img\">\n";
}

// "M<x> <y>h<width>V<bottom>h-<width>z": a bar from y down to bottom.
void AppendBar(std::string& d, double x, double y, double width, double bottom) {
  // V draws to an absolute bottom, so a y above the bottom gives a bar of positive height; for
  // example, x 110, y 50, width 10 and bottom 174 give a 10 by 124 rectangle.
  d += 'M';
  AppendSixDigits(d, x);
  d += ' ';
  AppendSixDigits(d, y);
  d += 'h';
  AppendSixDigits(d, width);
  d += 'V';
  AppendSixDigits(d, bottom);
  d += "h-";
  AppendSixDigits(d, width);
  d += 'z';
}

// Channels are counted from 1, each with its last count or "no count". Nothing is written when no
// channel is dead.
void AppendDeadChannels(std::string& page, const MonitorRhythm& rhythm) {
  std::string list;
  for (int channel = 0; channel < kChannelCount; ++channel) {
    const ChannelRhythm& figures = rhythm.channels[channel];
    if (!figures.dead) continue;
    list += (list.empty() ? "" : ", ") + std::string("ch ") + std::to_string(channel + 1) + " (" +
            (figures.lastCount ? "last count " + DateAndTime(*figures.lastCount) : std::string("no count")) + ")";
  }
  if (!list.empty()) page += "<p class=\"dead\">Dead, no count in the last 24 h: " + list + "</p>\n";
}

// The x of the start of a bin of the day, and the title of the day's axis.
double DayBinX(int bin, int perDay) { return kPlotLeft + static_cast<double>(bin) * kPlotWidth / perDay; }

void AppendDayAxis(std::string& page, const LightPhases& phases, int bottom) {
  // Nine labels, every three hours from +0 to +24.
  for (int hour = 0; hour <= 24; hour += 3) {
    AppendSvgText(page, "axis", kPlotLeft + hour * kPlotWidth / 24.0, bottom + 18, "+" + std::to_string(hour) + " h");
  }
  const std::string from = phases.Known() ? "lights-on at " + ClockText(phases.LightsOn()) : "midnight";
  AppendSvgText(page, "axistitle", kPlotLeft + kPlotWidth / 2.0, bottom + 36, "hours from " + from);
}

// The phase of each bin of the day: the light share of its minutes over every day drawn.
void AppendDayPhases(std::string& page, const MonitorRhythm& rhythm, const LightPhases& phases, int top) {
  // Without known phases no shading is drawn.
  if (!phases.Known()) return;
  const int perDay = rhythm.cellsPerDay;
  // Lights-on time on the grid's first calendar day: gridStart minus its second of the day, plus
  // LightsOn.
  const std::int64_t firstDay = rhythm.gridStart - SecondOfDay(rhythm.gridStart) + phases.LightsOn();
  RunPaths shades(kShadeClasses);
  shades.AddRow(0, perDay, [&](int bin) {
    double share = 0;
    // At least one day, so the division never uses zero.
    const int days = std::max(1, rhythm.Days());
    for (int day = 0; day < days; ++day) {
      const std::int64_t start = firstDay + day * kDay + bin * rhythm.cellSeconds;
      share += phases.LightShare(start, start + rhythm.cellSeconds);
    }
    // A bin is lit when its mean light share is at least one half; for example, shares of 1 and 0
    // over two days give 0.5, which counts as lit.
    return share / days >= 0.5 ? kPhaseLit : kPhaseDark;
  });
  shades.AppendGroup(page, "phases", kPlotLeft, top, static_cast<double>(kPlotWidth) / perDay, kChartHeight);
}

void AppendAverageDay(std::string& page, const MonitorRhythm& rhythm, const LightPhases& phases) {
  const int perDay = rhythm.cellsPerDay;
  const int top = 24;
  const int bottom = top + kChartHeight;
  OpenFigure(page, "avgday", bottom + 44);
  AppendDayPhases(page, rhythm, phases, top);
  double largest = 0;
  // The axis top covers mean plus spread and is then rounded to a round number.
  for (int bin = 0; bin < perDay; ++bin) largest = std::max(largest, rhythm.dayMean[bin] + rhythm.daySpread[bin]);
  largest = RoundAxisMaximum(largest);
  // Zero maps to the bottom. With a largest value of zero, every point sits on the bottom instead
  // of dividing by zero.
  const auto y = [&](double value) { return bottom - (largest > 0 ? value / largest * kChartHeight : 0.0); };
  std::string band;
  std::string lines;  // the means, broken where a bin has none
  std::string line;
  const double width = static_cast<double>(kPlotWidth) / perDay;
  for (int bin = 0; bin < perDay; ++bin) {
    const double mean = rhythm.dayMean[bin];
    // A negative mean marks a bin with no data. It closes the current polyline so the line breaks
    // there, and no band is drawn for it.
    if (mean < 0) {
      if (!line.empty()) lines += "<polyline class=\"mean\" points=\"" + line + "\"/>";
      line.clear();
      continue;
    }
    const double high = y(mean + rhythm.daySpread[bin]);
    // The band's lower edge is clamped at zero counts.
    const double low = y(std::max(0.0, mean - rhythm.daySpread[bin]));
    AppendBar(band, DayBinX(bin, perDay), high, width, low);
    if (!line.empty()) line += ' ';
    // Each point sits at the centre of its bin.
    AppendSixDigits(line, DayBinX(bin, perDay) + width / 2);
    line += ',';
    AppendSixDigits(line, y(mean));
  }
  if (!line.empty()) lines += "<polyline class=\"mean\" points=\"" + line + "\"/>";
  page += "<path class=\"spread\" d=\"" + band + "\"/>" + lines + "\n";
  AppendSvgText(page, "yaxis", kPlotLeft - 6, top + 12, SvgNumber(largest));
  AppendSvgText(page, "yaxis", kPlotLeft - 6, bottom, "0");
  AppendSvgText(page, "charttitle", kPlotLeft, top - 8,
                "Average day: mean counts per bin of the live channels, \xc2\xb1 1 SD over the days");
  AppendDayAxis(page, phases, bottom);
  page += "\n</svg>\n";
}

void AppendSleepShare(std::string& page, const MonitorRhythm& rhythm, const LightPhases& phases, int top) {
  const int perDay = rhythm.cellsPerDay;
  const int bottom = top + kChartHeight;
  AppendDayPhases(page, rhythm, phases, top);
  std::string bars;
  const double width = static_cast<double>(kPlotWidth) / perDay;
  for (int bin = 0; bin < perDay; ++bin) {
    const double share = rhythm.sleepShare[bin];
    // Only positive shares get a bar, inset by 10% on each side. The share is a fraction from 0 to
    // 1, so the axis is fixed at 100%.
    if (share <= 0) continue;
    AppendBar(bars, DayBinX(bin, perDay) + width * 0.1, bottom - share * kChartHeight, width * 0.8, bottom);
  }
  page += "<path class=\"asleep\" d=\"" + bars + "\"/>\n";
  AppendSvgText(page, "yaxis", kPlotLeft - 6, top + 12, "100%");
  AppendSvgText(page, "yaxis", kPlotLeft - 6, bottom, "0%");
  AppendSvgText(page, "charttitle", kPlotLeft, top - 8, "Share of minutes asleep (five-minute rule), live channels");
  AppendDayAxis(page, phases, bottom);
}

// Without light phases, each channel's sleep a day is drawn whole.
void AppendChannelSleep(std::string& page, const MonitorRhythm& rhythm, const LightPhases& phases, int top) {
  const int bottom = top + kChartHeight;
  // AppendRhythmFigures returns before this point when there are no minutes with readings, so days
  // is positive here.
  const double days = static_cast<double>(rhythm.minutesWithReadings) / kMinutesPerDay;
  double largest = 0;
  for (const ChannelRhythm& channel : rhythm.channels) largest = std::max(largest, channel.asleep / days);
  largest = RoundAxisMaximum(largest);
  const double slot = static_cast<double>(kPlotWidth) / kChannelCount;
  std::string light;
  std::string dark;
  // When no channel slept, largest is zero and no bars are drawn.
  for (int channel = 0; channel < kChannelCount && largest > 0; ++channel) {
    const ChannelRhythm& figures = rhythm.channels[channel];
    const double x = kPlotLeft + channel * slot + slot * 0.15;
    // With phases, the dark part stands on the bottom and the light part is stacked on top of it.
    // Without phases, the whole of asleep goes in the dark path, which is then drawn with class
    // "asleep".
    const double darkHeight = (phases.Known() ? figures.asleepDark : figures.asleep) / days / largest * kChartHeight;
    const double lightHeight = figures.asleepLight / days / largest * kChartHeight;
    const auto bar = [&](std::string& d, double base, double height) {
      if (height <= 0) return;
      d += 'M';
      AppendSixDigits(d, x);
      d += ' ';
      AppendSixDigits(d, base - height);
      d += 'h';
      AppendSixDigits(d, slot * 0.7);
      d += 'v';
      AppendSixDigits(d, height);
      d += "h-";
      AppendSixDigits(d, slot * 0.7);
      d += 'z';
    };
    bar(dark, bottom, darkHeight);
    bar(light, bottom - darkHeight, lightHeight);
  }
  if (phases.Known()) {
    page += "<path class=\"sleepdark\" d=\"" + dark + "\"/><path class=\"sleeplight\" d=\"" + light + "\"/>\n";
  } else {
    page += "<path class=\"asleep\" d=\"" + dark + "\"/>\n";
  }
  for (int channel = 0; channel < kChannelCount; ++channel) {
    // A dead channel's label gets a marker appended, the same one the title explains.
    const std::string label = std::to_string(channel + 1) + (rhythm.channels[channel].dead ? "\xe2\x80\xa0" : "");
    AppendSvgText(page, "chx", kPlotLeft + (channel + 0.5) * slot, bottom + 18, label);
  }
  AppendSvgText(page, "yaxis", kPlotLeft - 6, top + 12, SvgNumber(largest));
  AppendSvgText(page, "yaxis", kPlotLeft - 6, bottom, "0");
  AppendSvgText(page, "charttitle", kPlotLeft, top - 8,
                phases.Known()
                    ? "Sleep per day by channel (minutes): in the light (upper part) and in the dark; \xe2\x80\xa0 dead"
                    : "Sleep per day by channel (minutes), no light regime known; \xe2\x80\xa0 dead");
}

}  // namespace

// An estimate: the actogram's own room, 256 bytes for each bin of the day (a negative count is
// treated as zero) and 16 KiB of fixed text.
std::size_t RhythmFiguresRoom(const MonitorRhythm& rhythm) {
  // A bin of the day adds its band, mean and sleep bars.
  constexpr std::size_t kDayBinBytes = 256;
  constexpr std::size_t kTextBytes = 16 * 1024;
  return ActogramRoom(rhythm) + static_cast<std::size_t>(std::max(rhythm.cellsPerDay, 0)) * kDayBinBytes + kTextBytes;
}

void AppendRhythmFigures(std::string& page, const MonitorRhythm& rhythm, const LightPhases& phases) {
  AppendDeadChannels(page, rhythm);
  // The dead-channel line is still written. Without readings, no figure follows.
  if (rhythm.minutesWithReadings == 0) {
    page += "<p class=\"note\">No readings of the drawn type in the minutes of the report: no rhythm to show.</p>\n";
    return;
  }
  AppendActogram(page, rhythm, phases);
  AppendAverageDay(page, rhythm, phases);
  // The actogram and average day are already written; only the sleep figure is replaced by the
  // reason.
  if (!rhythm.sleepShown) {
    page += "<p class=\"note\">" + SleepUnsupportedText(rhythm.steps) + "</p>\n";
    return;
  }
  const int shareTop = 24;
  // The channel chart starts below the share chart plus 44 for its axis labels and 24 for its own
  // title: 24 + 150 + 44 + 24 = 242, in a figure 242 + 150 + 28 = 420 high.
  const int channelTop = shareTop + kChartHeight + 44 + 24;
  OpenFigure(page, "sleep", channelTop + kChartHeight + 28);
  AppendSleepShare(page, rhythm, phases, shareTop);
  AppendChannelSleep(page, rhythm, phases, channelTop);
  page += "\n</svg>\n";
}
