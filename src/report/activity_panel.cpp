#include "report/activity_panel.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "model/time_texts.h"
#include "report/colour_scale.h"
#include "report/minute_reader.h"
#include "report/number_text.h"
#include "report/run_paths.h"
#include "report/svg_text.h"
#include "report/time_ticks.h"
#include "save/decimal_text.h"

namespace {

// Panel geometry in SVG units; the page scales the whole panel to its width.
constexpr int kLeft = 60;         // channel numbers
constexpr int kGridWidth = 1000;  // the columns, whatever their number
constexpr int kRight = 150;       // quiet channel flags
constexpr int kWidth = kLeft + kGridWidth + kRight;
static_assert(kWidth == kFigureWidth);
constexpr int kLightTop = 2;
constexpr int kLightHeight = 14;
constexpr int kErrorTop = 18;
constexpr int kErrorHeight = 8;
constexpr int kGridTop = 28;
constexpr int kRowHeight = 14;
constexpr int kTextDrop = 11;  // from a row's top to its text's baseline
constexpr int kGridBottom = kGridTop + kChannelCount * kRowHeight;
constexpr int kHeight = kGridBottom + 42;
constexpr int kMaxTicks = 8;

// The classes of the light band, by index.
constexpr int kLit = 0;
constexpr int kDark = 1;
constexpr int kDusk = 2;
constexpr int kNoLight = 3;
constexpr std::array<std::string_view, 4> kLightClasses = {"lit", "dark", "dusk", "nolight"};

int LightClass(const ActivityGrid& light, int column) {
  if (column >= light.Columns() || light.Bins(column) == 0) return kNoLight;
  if (light.LitBins(column) == light.Bins(column)) return kLit;
  return light.LitBins(column) == 0 ? kDark : kDusk;
}

// A column under declared phases: lit or dark all through, or both.
int DeclaredLightClass(const LightPhases& phases, const ReportLayout& layout, int column) {
  const std::int64_t to = MinuteEndOf(layout.ColumnEnd(column));
  const double share = phases.LightShare(MinuteEndOf(layout.ColumnStart(column) + 1) - 60, to);
  if (share >= 1) return kLit;
  return share <= 0 ? kDark : kDusk;
}

// The classes of the cells: a level's class at the level's index, then the gap.
static_assert(kActivityLevels == 16);
constexpr int kGapClass = kActivityLevels;
constexpr std::array<std::string_view, kActivityLevels + 1> kCellClasses = {
    "a0", "a1", "a2", "a3", "a4", "a5", "a6", "a7", "a8", "a9", "a10", "a11", "a12", "a13", "a14", "a15", "gap"};

void AppendText(std::string& page, std::string_view cls, double x, double y, std::string_view text) {
  AppendSvgText(page, cls, x, y, text);
}

void AppendAxis(std::string& page, const ReportLayout& layout) {
  const double cellSeconds = static_cast<double>(layout.binsPerCell * layout.binLength);
  const std::int64_t from = layout.ColumnStart(0);
  const std::int64_t to = from + static_cast<std::int64_t>(cellSeconds) * layout.columns;
  for (const std::int64_t tick : ChooseTimeTicks(from, to, kMaxTicks)) {
    const double x = kLeft + (static_cast<double>(tick - from) / cellSeconds) * kGridWidth / layout.columns;
    page += "<path class=\"tick\" d=\"M";
    AppendSixDigits(page, x);
    page += ' ';
    AppendDecimal(page, kGridBottom);
    page += "v5\"/>";
    const DateTimeTexts texts = SplitSeconds2String(tick);
    AppendText(page, "axis", x, kGridBottom + 20, texts.date);
    AppendText(page, "axis", x, kGridBottom + 36, texts.time);
  }
  page += "\n";
}

}  // namespace

void AppendActivityPanel(std::string& page, const ActivityGrid& grid, const QuietChannels& quiet,
                         const ReportLayout& layout, const LightBand& light, std::int64_t maxCount) {
  const int columns = layout.columns;
  const double columnWidth = static_cast<double>(kGridWidth) / columns;
  page += "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"panel\" viewBox=\"0 0 ";
  AppendDecimal(page, kWidth);
  page += ' ';
  AppendDecimal(page, kHeight);
  page += "\" role=\"img\">\n";

  if (light.Drawn()) {
    RunPaths band(kLightClasses);
    band.AddRow(0, columns, [&](int column) {
      return light.grid != nullptr ? LightClass(*light.grid, column)
                                   : DeclaredLightClass(*light.phases, layout, column);
    });
    band.AppendGroup(page, "light", kLeft, kLightTop, columnWidth, kLightHeight);
    AppendText(page, "side", kLeft - 4, kLightTop + kTextDrop, "light");
  }
  constexpr std::array<std::string_view, 1> kErrorClasses = {"err"};
  RunPaths errors(kErrorClasses);
  errors.AddRow(0, columns, [&](int column) {
    return column < grid.Columns() && grid.ErrorReadings(column) > 0 ? 0 : RunPaths::kNone;
  });
  page += "<rect class=\"strip\" x=\"";
  AppendDecimal(page, kLeft);
  page += "\" y=\"";
  AppendDecimal(page, kErrorTop);
  page += "\" width=\"";
  AppendDecimal(page, kGridWidth);
  page += "\" height=\"";
  AppendDecimal(page, kErrorHeight);
  page += "\"/>";
  errors.AppendGroup(page, "errors", kLeft, kErrorTop, columnWidth, kErrorHeight);
  AppendText(page, "side", kLeft - 4, kErrorTop + 8, "errors");

  // A column's gap holds for every channel; a cell's level is worked out once.
  const ActivityScale scale(maxCount);
  std::vector<char> gaps(static_cast<std::size_t>(columns));
  for (int column = 0; column < columns; ++column)
    gaps[column] = column >= grid.Columns() || grid.Readings(column) == 0;
  RunPaths cells(kCellClasses);
  for (int channel = 0; channel < kChannelCount; ++channel) {
    cells.AddRow(channel, columns,
                 [&](int column) { return gaps[column] ? kGapClass : scale.Level(grid.Count(channel, column)); });
  }
  cells.AppendGroup(page, "cells", kLeft, kGridTop, columnWidth, kRowHeight);

  for (int channel = 0; channel < kChannelCount; ++channel) {
    AppendText(page, "ch", kLeft - 4, kGridTop + channel * kRowHeight + kTextDrop, std::to_string(channel + 1));
  }
  for (const int channel : quiet.channels) {
    AppendText(page, "quiet", kLeft + kGridWidth + 4, kGridTop + channel * kRowHeight + kTextDrop,
               "ch " + std::to_string(channel + 1) + ": no counts");
  }
  page += "\n";
  AppendAxis(page, layout);
  page += "</svg>\n";
}

std::size_t ActivityPanelRoom(const ReportLayout& layout) {
  // A run "M999 31h1000v1h-1000z" takes at most 21 bytes; light and error strips add a
  // row each. The texts and the axis take a few kilobytes.
  constexpr std::size_t kRunBytes = 24;
  constexpr std::size_t kTextBytes = 16 * 1024;
  return (kChannelCount + 2) * static_cast<std::size_t>(std::max(layout.columns, 0)) * kRunBytes + kTextBytes;
}

void AppendLegend(std::string& page, std::int64_t maxCount, bool withLight) {
  constexpr int kSwatch = 62;
  page += "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"legend\" viewBox=\"0 0 " + std::to_string(kWidth) +
          " 92\" role=\"img\">\n";
  AppendText(page, "keytitle", kLeft, 14, "counts in a cell (logarithmic scale)");
  int x = kLeft;
  for (int level = 0; level < kActivityLevels; ++level) {
    const std::int64_t floor = ActivityLevelFloor(level, maxCount);
    // A level that no count reaches shares its floor with the next one; it is not shown.
    if (level > 0 && level + 1 < kActivityLevels && ActivityLevelFloor(level + 1, maxCount) == floor) continue;
    page += "<rect class=\"a" + std::to_string(level) + "\" x=\"" + std::to_string(x) + "\" y=\"22\" width=\"" +
            std::to_string(kSwatch) + "\" height=\"14\"/>";
    AppendText(page, "key", x + 2, 52, (level == 0 ? "0" : "\xe2\x89\xa5" + std::to_string(floor)));
    x += kSwatch;
  }
  x = kLeft;
  const auto swatch = [&](const std::string& cls, const std::string& label) {
    page += "<rect class=\"" + cls + "\" x=\"" + std::to_string(x) + "\" y=\"64\" width=\"14\" height=\"14\"/>";
    AppendText(page, "key", x + 18, 76, label);
    x += 18 + 8 * static_cast<int>(label.size()) + 24;
  };
  swatch("gap", "no readings");
  swatch("err", "error status");
  if (withLight) {
    swatch("lit", "light on");
    swatch("dark", "light off");
    swatch("dusk", "on and off");
  }
  page += "\n</svg>\n";
}
