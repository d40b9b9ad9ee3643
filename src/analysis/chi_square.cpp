#include "analysis/chi_square.h"

#include <boost/math/distributions/chi_squared.hpp>
#include <cmath>
#include <limits>

double ChiSquareUpperQuantile(double alpha, double degreesOfFreedom) {
  if (!(alpha > 0 && alpha < 1 && degreesOfFreedom > 0) || !std::isfinite(degreesOfFreedom)) {
    return std::numeric_limits<double>::quiet_NaN();
  }
  // The complement keeps its precision for the small levels the corrected tests use.
  const boost::math::chi_squared distribution(degreesOfFreedom);
  return boost::math::quantile(boost::math::complement(distribution, alpha));
}

double SidakLevel(double alpha, std::size_t tests) {
  if (tests == 0) return std::numeric_limits<double>::quiet_NaN();
  // -expm1(log1p(-alpha)/m) rather than 1 - pow(1 - alpha, 1/m): no cancellation for many tests.
  return -std::expm1(std::log1p(-alpha) / static_cast<double>(tests));
}
