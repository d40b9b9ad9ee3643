/*
 * Builds the report page's overview: a legend and an SVG figure with one strip per monitor other
 * than the light controller, each strip a row of channel colours. GlanceAtChannel sorts a channel
 * into a state from its file's rhythm figures, and SleepStep and GlanceRgb turn that state into a
 * colour. ColumnPicture packs up to kOverviewColumnStrips strips into one palette PNG per column.
 * AppendOverview embeds each picture as a base64 image stretched to the strips' height, then lays
 * a link with a counting title over each strip. OverviewStyle writes CSS from the same colour
 * constants, so the legend's swatches match the pixels.
 */
#include "report/overview.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

#include "model/monitor_file.h"
#include "report/colour_scale.h"
#include "report/number_text.h"
#include "report/png_image.h"
#include "report/svg_text.h"
#include "save/decimal_text.h"

namespace {

// Turns minutes with readings into days, for sleep per day: 2880 minutes with readings make 2
// days.
constexpr double kDayMinutes = 1440.0;

// The sleep scale, light to dark blue, then the states' colours.
constexpr std::array<std::uint32_t, kSleepSteps> kSleepRgb = {0xdeebf7, 0xc6dbef, 0x9ecae1, 0x6baed6,
                                                              0x4292c6, 0x2171b5, 0x08519c, 0x08306b};
constexpr std::uint32_t kDeadRgb = 0xb00000;  // the red of the dead channels' line
// The colour of channels whose sleep is not computable, used both in the pictures and in the
// legend's .onosleep rule.
constexpr std::uint32_t kNotShownRgb = 0xf2e3b3;
constexpr const char* kErrorColour = "#e0191f";  // the red of the error strip

// Strip geometry in SVG units: the label, a channel's cell and a strip's row.
constexpr int kLabelWidth = 48;
constexpr int kCellWidth = 5;
constexpr int kStripHeight = 16;
constexpr int kColumnGap = 24;
// A column of strips takes its label, one cell per channel and a gap before the next column; the
// SVG's width drops the last gap, since no column follows it.
constexpr int kColumnWidth = kLabelWidth + kChannelCount * kCellWidth + kColumnGap;

std::string ColourText(std::uint32_t rgb) {
  char text[8];
  // Seven characters, "#" and six hex digits, plus the terminator fill the buffer; every colour
  // passed here is a 24-bit constant.
  std::snprintf(text, sizeof text, "#%06x", static_cast<unsigned>(rgb));
  return text;
}

// "30 sleep 0–3 h, 2 dead": the monitor's channels counted by what they show.
std::string StripTitle(const MonitorActivity& file) {
  // An unreadable file gets this sentence alone, without counts by state or an error note.
  if (!file.failure.empty()) return "M" + std::to_string(file.monitor) + ": the file could not be read";
  // One count per sleep step, indexed the way SleepStep indexes GlanceRgb's colours.
  std::array<int, kSleepSteps> steps{};
  int dead = 0;
  int notShown = 0;
  int none = 0;
  for (int channel = 0; channel < kChannelCount; ++channel) {
    const ChannelGlance glance = GlanceAtChannel(file, channel);
    switch (glance.state) {
      case ChannelState::kNoReadings:
        ++none;
        break;
      case ChannelState::kDead:
        ++dead;
        break;
      case ChannelState::kSleepNotShown:
        ++notShown;
        break;
      case ChannelState::kSleep:
        ++steps[static_cast<std::size_t>(SleepStep(glance.sleepMinutesPerDay))];
        break;
    }
  }
  std::string title = "M" + std::to_string(file.monitor) + ":";
  const auto add = [&](int count, const std::string& what) {
    if (count == 0) return;
    // The first item after "M<n>:" takes a space and later items take a comma, so the title reads
    // like "M7: 31 sleep not computable, 1 dead". States with a count of 0 are left out.
    title += (title.back() == ':' ? " " : ", ") + std::to_string(count) + " " + what;
  };
  for (int step = 0; step < kSleepSteps; ++step) {
    add(steps[static_cast<std::size_t>(step)], "asleep " + std::to_string(step * kSleepStepHours) + "\xe2\x80\x93" +
                                                   std::to_string((step + 1) * kSleepStepHours) + " h a day");
  }
  add(notShown, "sleep not computable");
  add(dead, "dead");
  add(none, "no readings");
  // The error note is added only for a file that was read, matching the red label in
  // AppendStripLink.
  if (file.failure.empty() && file.totals.errors > 0) {
    title += "; " + std::to_string(file.totals.errors) + " error readings in its span";
  }
  return title;
}

void AppendStripLink(std::string& page, const MonitorActivity& file, StripPlace place) {
  const int x = place.column * kColumnWidth;
  const int y = place.row * kStripHeight;
  const std::string label = "M" + std::to_string(file.monitor);
  // The title inside the link serves as the strip's tooltip, and "#M<n>" leads to the monitor's
  // section.
  page += "<a href=\"#" + label + "\"><title>" + StripTitle(file) + "</title>";
  const bool errors = file.failure.empty() && file.totals.errors > 0;
  if (errors) {
    // The red box sits 4 units narrower than the label and 2 shorter than the strip, leaving a
    // margin between strips and toward the cells.
    page += "<rect class=\"oerr\" x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" width=\"" +
            std::to_string(kLabelWidth - 4) + "\" height=\"" + std::to_string(kStripHeight - 2) + "\"/>";
  }
  AppendSvgText(page, errors ? "oerrlabel" : "olabel", x + 2, y + 12, label);
  // This transparent box covers the label and every cell and is drawn last inside the link, so the
  // whole strip, including the picture beneath it, lies under the link.
  page += "<rect class=\"olink\" x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" width=\"" +
          std::to_string(kLabelWidth + kChannelCount * kCellWidth) + "\" height=\"" + std::to_string(kStripHeight) +
          "\"/></a>\n";
}

// The picture of one column of strips: files[first..first+count).
PaletteImage ColumnPicture(const std::vector<const MonitorActivity*>& files, std::size_t first, std::size_t count) {
  PaletteImage image;
  image.width = kChannelCount;
  // The white rows after the last strip are left out: for 24 strips the height is 24 * 5 - 1 = 119
  // pixel rows.
  image.height = static_cast<int>(count) * kStripPixelRows - (kStripPixelRows - kStripCellRows);
  // Index 0 is white, and pixels start at 0, so the rows between strips stay white without being
  // written.
  std::vector<std::uint32_t> palette = {0xffffff};
  image.pixels.assign(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height), 0);
  for (std::size_t strip = 0; strip < count; ++strip) {
    for (int channel = 0; channel < kChannelCount; ++channel) {
      const std::uint32_t rgb = GlanceRgb(GlanceAtChannel(*files[first + strip], channel));
      const auto known = std::find(palette.begin(), palette.end(), rgb);
      // The index is computed before the push: for a new colour, known is end(), so the index
      // equals the palette's size, which is the slot the push fills. There are at most three state
      // colours plus kSleepSteps sleep colours plus white, so the byte and PNG's 256-entry limit
      // both hold.
      const auto index = static_cast<std::uint8_t>(known - palette.begin());
      if (known == palette.end()) palette.push_back(rgb);
      for (int y = 0; y < kStripCellRows; ++y) {
        // A strip's cells fill its first kStripCellRows rows, out of kStripPixelRows.
        const std::size_t row = strip * kStripPixelRows + static_cast<std::size_t>(y);
        image.pixels[row * kChannelCount + static_cast<std::size_t>(channel)] = index;
      }
    }
  }
  image.palette = std::move(palette);
  return image;
}

void AppendKey(std::string& page, const char* cls, const std::string& label) {
  page += "<span><i class=\"";
  page += cls;
  page += "\"></i>" + label + "</span>";
}

// The classes o0 to o7 and the state classes are the ones OverviewStyle colours.
void AppendLegend(std::string& page) {
  page += "<p class=\"okey\">";
  for (int step = 0; step < kSleepSteps; ++step) {
    const std::string cls = "o" + std::to_string(step);
    AppendKey(
        page, cls.c_str(),
        std::to_string(step * kSleepStepHours) + "\xe2\x80\x93" + std::to_string((step + 1) * kSleepStepHours) + " h");
  }
  page += "<br/>";
  AppendKey(page, "onosleep", "sleep not computable");
  AppendKey(page, "odead", "dead");
  AppendKey(page, "onone", "no readings");
  page += "<span><b class=\"oerrkey\">M</b>error readings in its span</span></p>\n";
}

}  // namespace

ChannelGlance GlanceAtChannel(const MonitorActivity& file, int channel) {
  ChannelGlance glance;
  if (!file.failure.empty() || !file.rhythm || file.rhythm->minutesWithReadings == 0) return glance;
  const MonitorRhythm& rhythm = *file.rhythm;
  const ChannelRhythm& figures = rhythm.channels[static_cast<std::size_t>(channel)];
  // A dead channel shows as dead even when sleep is not shown for its monitor, because this check
  // comes first.
  if (figures.dead) {
    glance.state = ChannelState::kDead;
  } else if (!rhythm.sleepShown) {
    glance.state = ChannelState::kSleepNotShown;
  } else {
    glance.state = ChannelState::kSleep;
    // Minutes asleep divided by days with readings: with 600 minutes asleep over 2880 minutes with
    // readings, the result is 600 / 2 = 300 minutes a day.
    glance.sleepMinutesPerDay = static_cast<double>(figures.asleep) /
                                (static_cast<double>(rhythm.minutesWithReadings) / kDayMinutes);
  }
  return glance;
}

int SleepStep(double minutesPerDay) {
  // Steps are 180 minutes wide: 300 minutes a day gives floor(1.67) = 1, the 3 to 6 hour step. A
  // full 1440 minutes gives 8, which the clamp brings down to the last step, 7.
  const int step = static_cast<int>(std::floor(minutesPerDay / (kSleepStepHours * 60.0)));
  return std::clamp(step, 0, kSleepSteps - 1);
}

std::uint32_t GlanceRgb(const ChannelGlance& glance) {
  switch (glance.state) {
    case ChannelState::kNoReadings:
      return kNoReadingsRgb;
    case ChannelState::kDead:
      return kDeadRgb;
    case ChannelState::kSleepNotShown:
      return kNotShownRgb;
    case ChannelState::kSleep:
      // A sleeping channel leaves the switch to take its sleep step's colour below.
      break;
  }
  return kSleepRgb[static_cast<std::size_t>(SleepStep(glance.sleepMinutesPerDay))];
}

// Strips fill a column top to bottom: with 24 strips to a column, index 30 lands in column 1, row
// 6.
StripPlace PlaceOfStrip(int index) { return {index / kOverviewColumnStrips, index % kOverviewColumnStrips}; }

void AppendOverview(std::string& page, const ActivityReport& report) {
  std::vector<const MonitorActivity*> files;
  for (const MonitorActivity& file : report.files) {
    // The pointers point into report.files, so they must not outlive the report; they keep the
    // report's order.
    if (file.monitor != kLightControllerMonitor) files.push_back(&file);
  }
  page += "<div class=\"overview\">\n<h2>Overview: every channel's sleep a day, or its state</h2>\n";
  page += "<p>A strip per monitor, channels 1 to 32 from left to right; a strip leads to the monitor's figures.</p>\n";
  AppendLegend(page);
  // With no monitors to draw, the legend stands alone and no SVG is written.
  if (files.empty()) {
    page += "</div>\n";
    return;
  }
  // The number of columns comes from the last strip's place: 30 files put index 29 in column 1,
  // which makes 2 columns. Rows are min(30, 24) = 24.
  const int columns = PlaceOfStrip(static_cast<int>(files.size()) - 1).column + 1;
  const int rows = std::min(static_cast<int>(files.size()), kOverviewColumnStrips);
  const int width = columns * kColumnWidth - kColumnGap;
  const int height = rows * kStripHeight;
  page += "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"ostrips\" width=\"" + std::to_string(width) +
          "\" height=\"" + std::to_string(height) + "\" viewBox=\"0 0 " + std::to_string(width) + " " +
          std::to_string(height) + "\" role=\"img\">\n";
  // Pixel rows stretched to strips of kStripHeight units.
  const double unitsPerPixelRow = static_cast<double>(kStripHeight) / kStripPixelRows;
  for (int column = 0; column < columns; ++column) {
    const std::size_t first = static_cast<std::size_t>(column) * kOverviewColumnStrips;
    // The last column may hold fewer strips, and its picture is shorter.
    const std::size_t count = std::min<std::size_t>(kOverviewColumnStrips, files.size() - first);
    const PaletteImage picture = ColumnPicture(files, first, count);
    page += "<image class=\"ostrips\" x=\"" + std::to_string(column * kColumnWidth + kLabelWidth) +
            "\" y=\"0\" width=\"" + std::to_string(kChannelCount * kCellWidth) + "\" height=\"";
    // The picture's height in units is its rows times 16 / 5. For 24 strips that is 119 * 3.2 =
    // 380.8, so each strip's 5 rows span its 16-unit row. The result is not whole, hence the %.6g
    // form.
    AppendSixDigits(page, picture.height * unitsPerPixelRow);
    page += "\" preserveAspectRatio=\"none\" href=\"";
    // The PNG goes into the page inline as base64, so the page needs no file beside it.
    AppendPngDataUri(page, EncodePng(picture));
    page += "\"/>\n";
  }
  // The links come after every picture, so they are drawn above them and catch the pointer.
  for (std::size_t index = 0; index < files.size(); ++index) {
    AppendStripLink(page, *files[index], PlaceOfStrip(static_cast<int>(index)));
  }
  page += "</svg>\n</div>\n";
}

std::string OverviewStyle() {
  std::string style =
      ".overview svg{width:auto;max-width:100%;margin:6px 0 10px}\n"
      ".ostrips{image-rendering:pixelated}\n"
      ".olabel,.oerrlabel{font-size:14px;fill:#222}\n"
      ".oerrlabel{fill:#fff}\n"
      ".olink{fill:transparent}\n"
      ".okey i{display:inline-block;width:11px;height:11px;margin-right:3px;vertical-align:-1px}\n"
      ".okey span{margin-right:12px;white-space:nowrap;font-size:12px}\n"
      ".oerrkey{background:" +
      std::string(kErrorColour) +
      ";color:#fff;font-weight:normal;padding:0 2px;margin-right:3px}\n"
      ".oerr{fill:" +
      kErrorColour + "}\n.onone{background:" + ColourText(kNoReadingsRgb) +
      "}\n.odead{background:" + ColourText(kDeadRgb) + "}\n.onosleep{background:" + ColourText(kNotShownRgb) + "}\n";
  // One rule per sleep step, o0 to o7, in the same colours GlanceRgb gives the pixels.
  for (int step = 0; step < kSleepSteps; ++step) {
    style += ".o" + std::to_string(step) + "{background:" + ColourText(kSleepRgb[static_cast<std::size_t>(step)]) +
             "}\n";
  }
  return style;
}
