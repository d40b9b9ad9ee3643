#include "report/axis_scale.h"

#include <array>
#include <cmath>

double RoundAxisMaximum(double largest) {
  if (!(largest > 0) || !std::isfinite(largest)) return 0;
  constexpr std::array<double, 5> kSteps = {1, 2, 2.5, 5, 10};
  // Within a part in 10^12 of a step is on it: 3 is 3, however log10 rounded it.
  constexpr double kSlack = 1e-12;
  const double power = std::pow(10.0, std::floor(std::log10(largest)));
  for (const double step : kSteps) {
    if (step * power >= largest * (1 - kSlack)) return step * power;
  }
  return 10 * power;
}
