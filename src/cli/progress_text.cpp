/*
 * Builds one drawing of the progress line from its figures: pass name, then the monitor in hand
 * and its range once one exists, the count done, and a rate once 0.2 s have passed, finally cut to
 * width.
 */
#include "cli/progress_text.h"

#include "model/monitor_file.h"

namespace {

// Below this a rate says more about the clock than about the pass.
constexpr double kShortestRatePeriod = 0.2;

}  // namespace

std::string ProgressText(const ProgressFigures& figures, std::size_t width) {
  std::string text = figures.pass;
  if (figures.monitor > 0) {
    text += " " + MonitorBaseName(figures.monitor) + " of " + std::to_string(figures.rangeMin) + "-" +
            std::to_string(figures.rangeMax);
  }
  text += ": " + std::to_string(figures.done) + " " + figures.unit;
  if (figures.elapsedSeconds >= kShortestRatePeriod) {
    // The cast truncates the rate: 120000 done in 3.0 s gives 40000; at 0.1 s no rate is added at
    // all.
    const auto rate = static_cast<std::int64_t>(static_cast<double>(figures.done) / figures.elapsedSeconds);
    text += ", " + std::to_string(rate) + " " + figures.unit + "/s";
  }
  if (width > 0 && text.size() > width) text.resize(width);
  return text;
}
