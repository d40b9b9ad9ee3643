// The pure pieces the page draws with: round axis maxima, the actogram's own days and row
// heights, the overview's sleep steps, base64 and the PNG pictures read back through libpng.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "page_picture.h"
#include "report/actogram_figure.h"
#include "report/actogram_rows.h"
#include "report/axis_scale.h"
#include "report/base64_text.h"
#include "report/overview.h"
#include "report/png_image.h"

namespace {

// One row of the table: the largest value plotted and the axis top expected for it.
struct MaximumCase {
  const char* name;
  double largest;
  double top;
};

TEST(AxisScale, MaximaAreOneTwoTwoAndAHalfOrFiveTimesAPowerOfTen) {
  // The expected tops are 1, 2, 2.5 or 5 times a power of ten: 35.8183 lies between 25 and 50 and
  // gives 50, 1.01 gives 2, and both 1266 and 1440 give 2000. Zero and negative values give a top
  // of 0.
  const MaximumCase cases[] = {
      {.name = "a fraction of a count", .largest = 35.8183, .top = 50},
      {.name = "on a step", .largest = 1, .top = 1},
      {.name = "just above a step", .largest = 1.01, .top = 2},
      {.name = "between two and five", .largest = 2.2, .top = 2.5},
      {.name = "three", .largest = 3, .top = 5},
      {.name = "past five", .largest = 5.5, .top = 10},
      {.name = "below one", .largest = 0.7, .top = 1},
      {.name = "a quarter", .largest = 0.25, .top = 0.25},
      {.name = "small", .largest = 0.0031, .top = 0.005},
      {.name = "minutes a day", .largest = 1266, .top = 2000},
      {.name = "a whole day", .largest = 1440, .top = 2000},
      {.name = "large", .largest = 240000, .top = 250000},
      {.name = "nothing", .largest = 0, .top = 0},
      {.name = "below nothing", .largest = -3, .top = 0},
  };
  for (const MaximumCase& row : cases) {
    SCOPED_TRACE(row.name);
    // EXPECT_DOUBLE_EQ allows a few units in the last place, so tops such as 0.005 compare despite
    // rounding.
    EXPECT_DOUBLE_EQ(RoundAxisMaximum(row.largest), row.top);
  }
}

struct RowsCase {
  const char* name;
  // In these cases, -1 marks a cell without readings.
  std::vector<double> cells;  // 2 cells to a day
  int first;
  int count;
};

TEST(ActogramRows, SpanTheDaysWithReadings) {
  // In "gap between", the five days are {-1,-1}, {1,-1}, {-1,-1}, {-1,0}, {-1,-1}: days 1 and 3
  // have readings, so the span starts at 1 and covers 3 days, including the empty day 2. When no
  // cell has readings, every day is kept.
  const RowsCase cases[] = {
      {.name = "every day", .cells = {1, 0, 2, 3, 0, 0}, .first = 0, .count = 3},
      {.name = "late start", .cells = {-1, -1, -1, -1, -1, 4, 0, 0}, .first = 2, .count = 2},
      {.name = "early end", .cells = {0, 1, -1, -1, -1, -1}, .first = 0, .count = 1},
      {.name = "gap between", .cells = {-1, -1, 1, -1, -1, -1, -1, 0, -1, -1}, .first = 1, .count = 3},
      {.name = "no readings at all", .cells = {-1, -1, -1, -1}, .first = 0, .count = 2},
      {.name = "no cells", .cells = {}, .first = 0, .count = 0},
  };
  for (const RowsCase& row : cases) {
    SCOPED_TRACE(row.name);
    // The second argument is the number of cells per day, 2 here.
    const ActogramRows rows = RowsWithReadings(row.cells, 2);
    EXPECT_EQ(rows.first, row.first);
    EXPECT_EQ(rows.count, row.count);
  }
}

TEST(ActogramRows, LongRecordingsGetLowerRowsWithinTheHeight) {
  // The row height stays kActogramRow while the rows fit in kActogramMaxHeight. One row more
  // lowers it by one, and 1000 rows get height 1.
  EXPECT_EQ(ActogramRowHeight(1), kActogramRow);
  EXPECT_EQ(ActogramRowHeight(kActogramMaxHeight / kActogramRow), kActogramRow);
  EXPECT_EQ(ActogramRowHeight(kActogramMaxHeight / kActogramRow + 1), kActogramRow - 1);
  EXPECT_EQ(ActogramRowHeight(1000), 1);
  for (const int rows : {61, 100, 365, 1000}) {
    SCOPED_TRACE(rows);
    // The total height of the rows never exceeds the maximum for any of these counts.
    EXPECT_LE(rows * ActogramRowHeight(rows), kActogramMaxHeight);
  }
}

TEST(Overview, SleepStepsAreThreeHoursEachUpToAWholeDay) {
  // Each step is 180 minutes: 179.9 gives 0, 180 gives 1, and 720 gives 4. A whole day, 1439 or
  // 1440 minutes, stays in the last step.
  EXPECT_EQ(SleepStep(0), 0);
  EXPECT_EQ(SleepStep(179.9), 0);
  EXPECT_EQ(SleepStep(180), 1);
  EXPECT_EQ(SleepStep(12 * 60), 4);
  EXPECT_EQ(SleepStep(1439), kSleepSteps - 1);
  EXPECT_EQ(SleepStep(1440), kSleepSteps - 1);
}

TEST(Base64, GivesTheStandardVectors) {
  // The inputs need 0, 1 or 2 padding characters. The last input is built with an explicit length
  // of 3 so that its NUL byte is kept.
  const std::pair<std::string, std::string> cases[] = {{"", ""},
                                                       {"f", "Zg=="},
                                                       {"fo", "Zm8="},
                                                       {"foo", "Zm9v"},
                                                       {"foob", "Zm9vYg=="},
                                                       {"fooba", "Zm9vYmE="},
                                                       {"foobar", "Zm9vYmFy"},
                                                       {std::string("\xff\xfe\x00", 3), "//4A"}};
  for (const auto& [bytes, text] : cases) {
    SCOPED_TRACE(text);
    // Starting from "x" checks that AppendBase64 appends rather than replaces.
    std::string out = "x";
    AppendBase64(out, bytes);
    EXPECT_EQ(out, "x" + text);
    // DecodeBase64 stops at the first '=', so padding adds no bytes; for example, "Zg==" gives
    // "f".
    EXPECT_EQ(reporttest::DecodeBase64(text), bytes);
  }
}

TEST(PngImage, RoundTripsThroughLibpng) {
  PaletteImage image;
  image.width = 7;
  image.height = 3;
  image.palette = {0x000000, 0xff0000, 0x00ff00, 0x0000ff, 0xd4d4d4};
  // i * 3 % 5 cycles through every palette index: pixels 0 to 4 get indices 0, 3, 1, 4 and 2.
  for (int i = 0; i < image.width * image.height; ++i) image.pixels.push_back(static_cast<std::uint8_t>(i * 3 % 5));
  const std::string png = EncodePng(image);
  ASSERT_GE(png.size(), 8u);
  // The eight-byte PNG signature.
  EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  const reporttest::RgbPicture read = reporttest::ReadPng(png);
  // These are asserted so that At is never called outside the picture below.
  ASSERT_EQ(read.width, 7);
  ASSERT_EQ(read.height, 3);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 7; ++x) EXPECT_EQ(read.At(x, y), image.palette[image.pixels[y * 7 + x]]) << x << "," << y;
  }

  std::string uri;
  AppendPngDataUri(uri, png);
  // rfind from position 0 checks only for the prefix.
  EXPECT_EQ(uri.rfind("data:image/png;base64,", 0), 0u);
  // 22 is the length of "data:image/png;base64,".
  EXPECT_EQ(reporttest::DecodeBase64(uri.substr(22)), png);
}

TEST(PngImage, RefusesAnImageThatIsNotWellMade) {
  PaletteImage image;
  image.width = 2;
  image.height = 1;
  image.palette = {0x000000, 0xffffff};
  image.pixels = {0, 2};
  // Index 2 with only two colours in the palette.
  EXPECT_THROW(EncodePng(image), std::invalid_argument);  // outside the palette
  image.pixels = {0};
  // One pixel for a 2×1 image.
  EXPECT_THROW(EncodePng(image), std::invalid_argument);  // short
  image.pixels = {0, 1};
  image.width = 0;
  EXPECT_THROW(EncodePng(image), std::invalid_argument);  // no size
  image.width = 2;
  image.palette.clear();
  EXPECT_THROW(EncodePng(image), std::invalid_argument);  // no colours
}

}  // namespace
