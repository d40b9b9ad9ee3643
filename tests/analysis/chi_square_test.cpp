// The chi-square quantiles of the thresholds against table values and the Šidák level.
#include <gtest/gtest.h>

#include <cmath>

#include "analysis/chi_square.h"

namespace {

TEST(ChiSquare, UpperQuantilesMatchTables) {
  // Reference values from the regularised incomplete gamma function at 40 digits.
  struct Case {
    double alpha;
    double degrees;
    double want;
  };
  const Case cases[] = {
      {.alpha = 0.01, .degrees = 1, .want = 6.63489660102122},
      {.alpha = 0.01, .degrees = 10, .want = 23.2092511589544},
      {.alpha = 0.01, .degrees = 239, .want = 292.781759849746},
      {.alpha = 0.05, .degrees = 2, .want = 5.99146454710798},  // -2 ln 0.05
      {.alpha = 0.001, .degrees = 100, .want = 149.449252779039},
      // The 24-hour threshold of the default range: 240 bins, 161 periods tested.
      {.alpha = 6.2422497929834470e-05, .degrees = 239, .want = 332.157683108101},
      {.alpha = 6.2422497929834470e-05, .degrees = 319, .want = 425.167348979572},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(testing::Message() << "alpha " << row.alpha << ", " << row.degrees << " degrees");
    EXPECT_NEAR(ChiSquareUpperQuantile(row.alpha, row.degrees), row.want, row.want * 1e-12);
  }
}

TEST(ChiSquare, RefusesArgumentsOutsideTheirRanges) {
  EXPECT_TRUE(std::isnan(ChiSquareUpperQuantile(0, 10)));
  EXPECT_TRUE(std::isnan(ChiSquareUpperQuantile(1, 10)));
  EXPECT_TRUE(std::isnan(ChiSquareUpperQuantile(0.01, 0)));
  EXPECT_TRUE(std::isnan(SidakLevel(0.01, 0)));
}

TEST(ChiSquare, SidakLevelKeepsTheFamilyLevel) {
  EXPECT_DOUBLE_EQ(SidakLevel(0.01, 1), 0.01);
  EXPECT_NEAR(SidakLevel(0.01, 161), 6.2422497929834470e-05, 1e-19);
  const double level = SidakLevel(0.05, 20);
  EXPECT_NEAR(1 - std::pow(1 - level, 20), 0.05, 1e-15);
}

}  // namespace
