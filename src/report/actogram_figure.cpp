#include "report/actogram_figure.h"

#include <algorithm>
#include <cmath>

#include "model/time_texts.h"
#include "report/actogram_rows.h"
#include "report/axis_scale.h"
#include "report/colour_scale.h"
#include "report/number_text.h"
#include "report/png_image.h"
#include "report/svg_text.h"
#include "save/decimal_text.h"

namespace {

constexpr std::int64_t kDay = 86400;
constexpr int kPlotLeft = 110;
constexpr int kPlotWidth = 1000;
constexpr int kTop = 44;            // below the title and the hours
constexpr int kRowDateHeight = 14;  // the least room between two row dates

// The palette of the picture, by index.
constexpr std::uint8_t kBlank = 0;  // after the recording, or no phases known
constexpr std::uint8_t kLit = 1;
constexpr std::uint8_t kDark = 2;
constexpr std::uint8_t kNoReadings = 3;
constexpr std::uint8_t kBar = 4;

// A bar reaches its row's top at the axis maximum, less a gap between rows where there is
// room for one.
int BarRoom(int rowHeight) { return rowHeight >= 6 ? rowHeight - 3 : rowHeight; }

PaletteImage ActogramPicture(const MonitorRhythm& rhythm, const LightPhases& phases, const ActogramRows& rows,
                             int rowHeight, double top) {
  const int perDay = rhythm.cellsPerDay;
  const int endCell = std::min((rows.first + rows.count) * perDay, static_cast<int>(rhythm.cells.size()));
  PaletteImage image;
  image.width = 2 * perDay;
  image.height = rows.count * rowHeight;
  image.palette = {0xffffff, kPhaseLitRgb, kPhaseDarkRgb, kNoReadingsRgb, kBarRgb};
  image.pixels.assign(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height), kBlank);
  for (int row = 0; row < rows.count; ++row) {
    for (int column = 0; column < image.width; ++column) {
      const int cell = (rows.first + row) * perDay + column;
      if (cell >= endCell) continue;
      const double value = rhythm.cells[static_cast<std::size_t>(cell)];
      std::uint8_t shade = kNoReadings;
      if (value >= 0) {
        const std::int64_t start = rhythm.gridStart + cell * rhythm.cellSeconds;
        shade = !phases.Known() ? kBlank : phases.LightShare(start, start + rhythm.cellSeconds) >= 0.5 ? kLit : kDark;
      }
      const int bar = value > 0 && top > 0 ? static_cast<int>(std::lround(value / top * BarRoom(rowHeight))) : 0;
      for (int y = 0; y < rowHeight; ++y) {
        image.pixels[static_cast<std::size_t>(row * rowHeight + y) * image.width + column] = y >= rowHeight - bar
                                                                                                 ? kBar
                                                                                                 : shade;
      }
    }
  }
  return image;
}

// The actogram's count scale beside its first row: a bar of the full height a cell's bar
// reaches at the axis maximum, and that maximum.
void AppendCountScale(std::string& page, double top, int rowHeight) {
  if (top <= 0) return;
  constexpr int kScaleLeft = kPlotLeft + kPlotWidth + 12;
  page += "<rect class=\"bar\" x=\"";
  AppendDecimal(page, kScaleLeft);
  page += "\" y=\"";
  AppendDecimal(page, kTop + rowHeight - BarRoom(rowHeight));
  page += "\" width=\"8\" height=\"";
  AppendDecimal(page, BarRoom(rowHeight));
  page += "\"/>";
  AppendSvgText(page, "key", kScaleLeft + 12, kTop + rowHeight, SvgNumber(top));
  AppendSvgText(page, "key", kScaleLeft, kTop + rowHeight + 16, "counts");
}

// "07:30" of a time of day.
std::string ClockText(std::int64_t seconds) { return SplitSeconds2String(seconds).time.substr(0, 5); }

}  // namespace

int ActogramRowHeight(int rows) {
  if (rows <= 0) return kActogramRow;
  return std::clamp(kActogramMaxHeight / rows, 1, kActogramRow);
}

void AppendActogram(std::string& page, const MonitorRhythm& rhythm, const LightPhases& phases) {
  const ActogramRows rows = RowsWithReadings(rhythm.cells, rhythm.cellsPerDay);
  const int rowHeight = ActogramRowHeight(rows.count);
  double largest = 0;
  for (const double value : rhythm.cells) largest = std::max(largest, value);
  const double top = RoundAxisMaximum(largest);
  const int height = rows.count * rowHeight;

  page += "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"actogram\" viewBox=\"0 0 ";
  AppendDecimal(page, kFigureWidth);
  page += ' ';
  AppendDecimal(page, kTop + std::max(height, rowHeight + 20) + 6);
  page += "\" role=\"img\">\n";
  AppendSvgText(page, "charttitle", kPlotLeft, 14,
                "Actogram: mean counts per " + std::to_string(rhythm.cellSeconds / 60) +
                    " minutes of the live channels, two days a row");
  if (rows.count > 0) {
    page += "<image class=\"actogram-cells\" x=\"";
    AppendDecimal(page, kPlotLeft);
    page += "\" y=\"";
    AppendDecimal(page, kTop);
    page += "\" width=\"";
    AppendDecimal(page, kPlotWidth);
    page += "\" height=\"";
    AppendDecimal(page, height);
    page += "\" preserveAspectRatio=\"none\" href=\"";
    AppendPngDataUri(page, EncodePng(ActogramPicture(rhythm, phases, rows, rowHeight, top)));
    page += "\"/>\n";
  }
  // A date to a row while they have room, else to every few rows.
  const int every = (kRowDateHeight + rowHeight - 1) / rowHeight;
  for (int row = 0; row < rows.count; row += every) {
    AppendSvgText(page, "rowdate", kPlotLeft - 6, kTop + row * rowHeight + std::max(rowHeight - 4, 11),
                  SplitSeconds2String(rhythm.gridStart + (rows.first + row) * kDay).date);
  }
  for (int hour = 0; hour <= 48; hour += 6) {
    const double x = kPlotLeft + hour * kPlotWidth / 48.0;
    AppendSvgText(page, "axis", x, kTop - 8, ClockText(rhythm.gridStart + hour * 3600));
  }
  AppendCountScale(page, top, rowHeight);
  page += "\n</svg>\n";
}

std::size_t ActogramRoom(const MonitorRhythm& rhythm) {
  // The picture takes at most a byte a pixel and a byte a pixel row before it is
  // compressed, a third more in base64; a row date about 96 bytes; the rest a few kilobytes.
  const ActogramRows rows = RowsWithReadings(rhythm.cells, rhythm.cellsPerDay);
  const std::size_t pixelRows = static_cast<std::size_t>(rows.count) * ActogramRowHeight(rows.count);
  const std::size_t picture = pixelRows * (2 * static_cast<std::size_t>(std::max(rhythm.cellsPerDay, 0)) + 1) + 1024;
  return picture * 4 / 3 + static_cast<std::size_t>(rows.count) * 96 + 4096;
}
