#include "report/overview.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "model/monitor_file.h"
#include "report/number_text.h"

namespace {

constexpr double kDayMinutes = 1440.0;

// The sleep scale, light to dark blue, then the states' colours.
constexpr std::array<const char*, kSleepSteps> kSleepColours = {"#deebf7", "#c6dbef", "#9ecae1", "#6baed6",
                                                                "#4292c6", "#2171b5", "#08519c", "#08306b"};
constexpr const char* kNoReadingsColour = "#d4d4d4";  // the grey of cells without readings
constexpr const char* kDeadColour = "#b00000";        // the red of the dead channels' line
constexpr const char* kNotShownColour = "#f2e3b3";
constexpr const char* kErrorColour = "#e0191f";  // the red of the error strip

std::string CellClass(const ChannelGlance& glance) {
  switch (glance.state) {
    case ChannelState::kNoReadings:
      return "onone";
    case ChannelState::kDead:
      return "odead";
    case ChannelState::kSleepNotShown:
      return "onosleep";
    case ChannelState::kSleep:
      break;
  }
  return "o" + std::to_string(SleepStep(glance.sleepMinutesPerDay));
}

std::string CellTitle(int channel, const ChannelGlance& glance, const MonitorActivity& file) {
  std::string title = "ch " + std::to_string(channel + 1) + ": ";
  switch (glance.state) {
    case ChannelState::kNoReadings:
      return title + (file.failure.empty() ? "no readings" : "file could not be read");
    case ChannelState::kDead:
      return title + "dead, no count in the last 24 h";
    case ChannelState::kSleepNotShown:
      return title + "sleep not computable";
    case ChannelState::kSleep:
      break;
  }
  AppendFixed(title, glance.sleepMinutesPerDay / 60.0, 1);
  return title + " h asleep a day";
}

void AppendStrip(std::string& page, const MonitorActivity& file) {
  const std::string label = "M" + std::to_string(file.monitor);
  const bool errors = file.failure.empty() && file.totals.errors > 0;
  page += "<a class=\"";
  page += errors ? "om oerr" : "om";
  page += "\" href=\"#" + label + "\"><span class=\"ol\"";
  if (errors) page += " title=\"" + std::to_string(file.totals.errors) + " error readings in its span\"";
  page += ">" + label + "</span>";
  for (int channel = 0; channel < kChannelCount; ++channel) {
    const ChannelGlance glance = GlanceAtChannel(file, channel);
    page += "<i class=\"" + CellClass(glance) + "\" title=\"" + CellTitle(channel, glance, file) + "\"></i>";
  }
  page += "</a>\n";
}

void AppendKey(std::string& page, const char* cls, const std::string& label) {
  page += "<span><i class=\"";
  page += cls;
  page += "\"></i>" + label + "</span>";
}

}  // namespace

ChannelGlance GlanceAtChannel(const MonitorActivity& file, int channel) {
  ChannelGlance glance;
  if (!file.failure.empty() || !file.rhythm || file.rhythm->minutesWithReadings == 0) return glance;
  const MonitorRhythm& rhythm = *file.rhythm;
  const ChannelRhythm& figures = rhythm.channels[static_cast<std::size_t>(channel)];
  if (figures.dead) {
    glance.state = ChannelState::kDead;
  } else if (!rhythm.sleepShown) {
    glance.state = ChannelState::kSleepNotShown;
  } else {
    glance.state = ChannelState::kSleep;
    glance.sleepMinutesPerDay = static_cast<double>(figures.asleep) /
                                (static_cast<double>(rhythm.minutesWithReadings) / kDayMinutes);
  }
  return glance;
}

int SleepStep(double minutesPerDay) {
  const int step = static_cast<int>(std::floor(minutesPerDay / (kSleepStepHours * 60.0)));
  return std::clamp(step, 0, kSleepSteps - 1);
}

void AppendOverview(std::string& page, const ActivityReport& report) {
  page += "<div class=\"overview\">\n<h2>Overview: every channel's sleep a day, or its state</h2>\n";
  page +=
      "<p>A strip per monitor, channels 1 to 32 from left to right; a monitor's label leads to its figures.</p>\n"
      "<p class=\"okey\">";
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
  page += "<span><b class=\"oerrkey\">M</b>error readings in its span</span></p>\n<div class=\"ogrid\">\n";
  for (const MonitorActivity& file : report.files) {
    if (file.monitor != kLightControllerMonitor) AppendStrip(page, file);
  }
  page += "</div>\n</div>\n";
}

std::string OverviewStyle() {
  std::string style =
      ".ogrid{columns:210px;column-gap:14px;margin:6px 0 10px}\n"
      ".om{display:flex;align-items:center;break-inside:avoid;text-decoration:none;color:#222;font-size:11px;"
      "line-height:14px}\n"
      ".ol{display:inline-block;width:34px;padding-left:2px}\n"
      ".om i,.okey i{display:inline-block;width:4px;height:11px;margin-right:1px}\n"
      ".okey i{width:11px;margin-right:3px;vertical-align:-1px}\n"
      ".okey span{margin-right:12px;white-space:nowrap;font-size:12px}\n"
      ".oerr .ol,.oerrkey{background:" +
      std::string(kErrorColour) +
      ";color:#fff;font-weight:normal;padding:0 2px;margin-right:3px}\n"
      ".onone{background:" +
      kNoReadingsColour + "}\n.odead{background:" + kDeadColour + "}\n.onosleep{background:" + kNotShownColour + "}\n";
  for (int step = 0; step < kSleepSteps; ++step) {
    style += ".o" + std::to_string(step) + "{background:" + kSleepColours[static_cast<std::size_t>(step)] + "}\n";
  }
  return style;
}
