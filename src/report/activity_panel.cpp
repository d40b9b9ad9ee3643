#include "report/activity_panel.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "model/time_texts.h"
#include "report/colour_scale.h"
#include "report/minute_reader.h"
#include "report/number_text.h"
#include "report/png_image.h"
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

// The cells as one picture, a pixel to a cell, that the figure stretches over the grid's
// area: a palette image of every level's colour and then the grey of no readings, which
// stays a few kilobytes where the same cells drawn as paths took hundreds.
constexpr std::uint8_t kGapIndex = kActivityLevels;

PaletteImage CellImage(const ActivityGrid& grid, const ReportLayout& layout, std::int64_t maxCount) {
  PaletteImage image;
  image.width = layout.columns;
  image.height = kChannelCount;
  for (int level = 0; level < kActivityLevels; ++level) image.palette.push_back(ActivityLevelRgb(level));
  image.palette.push_back(kNoReadingsRgb);
  image.pixels.resize(static_cast<std::size_t>(image.width) * kChannelCount);
  // A column's gap holds for every channel; a cell's level is worked out once.
  const ActivityScale scale(maxCount);
  for (int column = 0; column < layout.columns; ++column) {
    const bool gap = column >= grid.Columns() || grid.Readings(column) == 0;
    for (int channel = 0; channel < kChannelCount; ++channel) {
      image.pixels[static_cast<std::size_t>(channel) * image.width + column] =
          gap ? kGapIndex : static_cast<std::uint8_t>(scale.Level(grid.Count(channel, column)));
    }
  }
  return image;
}

void AppendCellImage(std::string& page, const ActivityGrid& grid, const ReportLayout& layout, std::int64_t maxCount) {
  page += "<image class=\"cells\" x=\"";
  AppendDecimal(page, kLeft);
  page += "\" y=\"";
  AppendDecimal(page, kGridTop);
  page += "\" width=\"";
  AppendDecimal(page, kGridWidth);
  page += "\" height=\"";
  AppendDecimal(page, kChannelCount * kRowHeight);
  page += "\" preserveAspectRatio=\"none\" href=\"";
  AppendPngDataUri(page, EncodePng(CellImage(grid, layout, maxCount)));
  page += "\"/>\n";
}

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

  AppendCellImage(page, grid, layout, maxCount);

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
  // The picture of the cells takes at most a byte a cell and a byte a row before it is
  // compressed, a third more in base64; a run "M999 0h1000v1h-1000z" of the light and
  // error strips at most 21 bytes. The texts and the axis take a few kilobytes.
  constexpr std::size_t kRunBytes = 24;
  constexpr std::size_t kTextBytes = 16 * 1024;
  const std::size_t columns = static_cast<std::size_t>(std::max(layout.columns, 0));
  const std::size_t picture = (columns + 1) * kChannelCount + 1024;
  return picture * 4 / 3 + 2 * columns * kRunBytes + kTextBytes;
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
