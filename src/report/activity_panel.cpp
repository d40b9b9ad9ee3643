#include "report/activity_panel.h"

#include <array>
#include <functional>
#include <map>

#include "model/time_texts.h"
#include "report/colour_scale.h"
#include "report/time_ticks.h"

namespace {

// Panel geometry in SVG units; the page scales the whole panel to its width.
constexpr int kLeft = 44;         // channel numbers
constexpr int kGridWidth = 1000;  // the columns, whatever their number
constexpr int kRight = 116;       // quiet channel flags
constexpr int kWidth = kLeft + kGridWidth + kRight;
constexpr int kLightTop = 2;
constexpr int kLightHeight = 10;
constexpr int kErrorTop = 14;
constexpr int kErrorHeight = 6;
constexpr int kGridTop = 22;
constexpr int kRowHeight = 9;
constexpr int kGridBottom = kGridTop + kChannelCount * kRowHeight;
constexpr int kHeight = kGridBottom + 34;
constexpr int kMaxTicks = 8;

std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", value);
  return text;
}

// Runs of one class along each row, as one path per class.
class RunPaths {
 public:
  void Add(const std::string& cls, int column, int row, int width) {
    std::string& d = paths_[cls];
    d += "M" + std::to_string(column) + " " + std::to_string(row) + "h" + std::to_string(width) + "v1h-" +
         std::to_string(width) + "z";
  }
  // One row of cells: classOf(column) gives a class, or an empty text for nothing.
  void AddRow(int row, int columns, const std::function<std::string(int)>& classOf) {
    int runStart = 0;
    std::string runClass = columns > 0 ? classOf(0) : std::string();
    for (int column = 1; column <= columns; ++column) {
      const std::string cls = column < columns ? classOf(column) : std::string("\n");
      if (cls == runClass) continue;
      if (!runClass.empty()) Add(runClass, runStart, row, column - runStart);
      runStart = column;
      runClass = cls;
    }
  }
  void AppendGroup(std::string& page, const std::string& groupClass, int top, double columnWidth, int rowHeight) const {
    page += "<g class=\"" + groupClass + "\" shape-rendering=\"crispEdges\" transform=\"translate(" +
            std::to_string(kLeft) + " " + std::to_string(top) + ") scale(" + Number(columnWidth) + " " +
            std::to_string(rowHeight) + ")\">";
    for (const auto& [cls, d] : paths_) page += "<path class=\"" + cls + "\" d=\"" + d + "\"/>";
    page += "</g>\n";
  }

 private:
  std::map<std::string, std::string> paths_;
};

std::string LightClass(const ActivityGrid& light, int column) {
  if (column >= light.Columns() || light.Bins(column) == 0) return "nolight";
  if (light.LitBins(column) == light.Bins(column)) return "lit";
  return light.LitBins(column) == 0 ? "dark" : "dusk";
}

void AppendText(std::string& page, const std::string& cls, double x, double y, const std::string& text) {
  page += "<text class=\"" + cls + "\" x=\"" + Number(x) + "\" y=\"" + Number(y) + "\">" + text + "</text>";
}

void AppendAxis(std::string& page, const ReportLayout& layout) {
  const double cellSeconds = static_cast<double>(layout.binsPerCell * layout.binLength);
  const std::int64_t from = layout.ColumnStart(0);
  const std::int64_t to = from + static_cast<std::int64_t>(cellSeconds) * layout.columns;
  for (const std::int64_t tick : ChooseTimeTicks(from, to, kMaxTicks)) {
    const double x = kLeft + (static_cast<double>(tick - from) / cellSeconds) * kGridWidth / layout.columns;
    page += "<path class=\"tick\" d=\"M" + Number(x) + " " + std::to_string(kGridBottom) + "v5\"/>";
    const DateTimeTexts texts = SplitSeconds2String(tick);
    AppendText(page, "axis", x, kGridBottom + 16, texts.date);
    AppendText(page, "axis", x, kGridBottom + 28, texts.time);
  }
  page += "\n";
}

}  // namespace

void AppendActivityPanel(std::string& page, const ActivityGrid& grid, const QuietChannels& quiet,
                         const ReportLayout& layout, const ActivityGrid* light, std::int64_t maxCount) {
  const int columns = layout.columns;
  const double columnWidth = static_cast<double>(kGridWidth) / columns;
  page += "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"panel\" viewBox=\"0 0 " + std::to_string(kWidth) + " " +
          std::to_string(kHeight) + "\" role=\"img\">\n";

  if (light != nullptr) {
    RunPaths band;
    band.AddRow(0, columns, [&](int column) { return LightClass(*light, column); });
    band.AppendGroup(page, "light", kLightTop, columnWidth, kLightHeight);
    AppendText(page, "side", kLeft - 4, kLightTop + 8, "light");
  }
  RunPaths errors;
  errors.AddRow(0, columns, [&](int column) {
    return column < grid.Columns() && grid.ErrorReadings(column) > 0 ? std::string("err") : std::string();
  });
  page += "<rect class=\"strip\" x=\"" + std::to_string(kLeft) + "\" y=\"" + std::to_string(kErrorTop) + "\" width=\"" +
          std::to_string(kGridWidth) + "\" height=\"" + std::to_string(kErrorHeight) + "\"/>";
  errors.AppendGroup(page, "errors", kErrorTop, columnWidth, kErrorHeight);
  AppendText(page, "side", kLeft - 4, kErrorTop + 6, "errors");

  RunPaths cells;
  for (int channel = 0; channel < kChannelCount; ++channel) {
    cells.AddRow(channel, columns, [&](int column) {
      if (column >= grid.Columns() || grid.Readings(column) == 0) return std::string("gap");
      return "a" + std::to_string(ActivityLevel(grid.Count(channel, column), maxCount));
    });
  }
  cells.AppendGroup(page, "cells", kGridTop, columnWidth, kRowHeight);

  for (int channel = 0; channel < kChannelCount; ++channel) {
    AppendText(page, "ch", kLeft - 4, kGridTop + channel * kRowHeight + 7.5, std::to_string(channel + 1));
  }
  for (const int channel : quiet.channels) {
    AppendText(page, "quiet", kLeft + kGridWidth + 4, kGridTop + channel * kRowHeight + 7.5,
               "ch " + std::to_string(channel + 1) + ": no counts");
  }
  page += "\n";
  AppendAxis(page, layout);
  page += "</svg>\n";
}

void AppendLegend(std::string& page, std::int64_t maxCount, bool withLight) {
  constexpr int kSwatch = 44;
  page += "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"legend\" viewBox=\"0 0 " + std::to_string(kWidth) +
          " 58\" role=\"img\">\n";
  int x = kLeft;
  for (int level = 0; level < kActivityLevels; ++level) {
    const std::int64_t floor = ActivityLevelFloor(level, maxCount);
    // A level that no count reaches shares its floor with the next one; it is not shown.
    if (level > 0 && level + 1 < kActivityLevels && ActivityLevelFloor(level + 1, maxCount) == floor) continue;
    page += "<rect class=\"a" + std::to_string(level) + "\" x=\"" + std::to_string(x) + "\" y=\"4\" width=\"" +
            std::to_string(kSwatch) + "\" height=\"14\"/>";
    AppendText(page, "key", x + 2, 30, (level == 0 ? "0" : "\xe2\x89\xa5" + std::to_string(floor)));
    x += kSwatch;
  }
  AppendText(page, "keytitle", x + 8, 15, "counts in a cell");
  AppendText(page, "keytitle", x + 8, 27, "(logarithmic scale)");
  x = kLeft;
  const auto swatch = [&](const std::string& cls, const std::string& label) {
    page += "<rect class=\"" + cls + "\" x=\"" + std::to_string(x) + "\" y=\"38\" width=\"14\" height=\"14\"/>";
    AppendText(page, "key", x + 18, 49, label);
    x += 18 + 6 * static_cast<int>(label.size()) + 20;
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
