#pragma once

#include <cstddef>

// The value a chi-square variable with degreesOfFreedom degrees of freedom exceeds with
// probability alpha (the upper quantile, 0 < alpha < 1, degreesOfFreedom > 0); NaN for
// arguments outside those ranges.
double ChiSquareUpperQuantile(double alpha, double degreesOfFreedom);

// The level for each of tests independent tests that keeps the chance of any false finding
// at alpha (Šidák): 1 - (1 - alpha)^(1/tests); alpha itself for a single test, NaN for none.
double SidakLevel(double alpha, std::size_t tests);
