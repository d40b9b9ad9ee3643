/*
 * Turns the runs collected by AddRow into one SVG group, translated to its place and scaled so
 * that one cell is one unit, holding a path per class that has runs. The constructor copies the
 * class names and gives runs_ one list per class, so that Add can index it by class directly.
 */
#include "report/run_paths.h"

#include <algorithm>
#include <numeric>

#include "report/number_text.h"
#include "save/decimal_text.h"

RunPaths::RunPaths(std::span<const std::string_view> classes)
    : classes_(classes.begin(), classes.end()), runs_(classes.size()) {}

void RunPaths::AppendGroup(std::string& page, std::string_view groupClass, int left, int top, double columnWidth,
                           int rowHeight) const {
  page += "<g class=\"";
  page += groupClass;
  page += "\" shape-rendering=\"crispEdges\" transform=\"translate(";
  AppendDecimal(page, left);
  page += ' ';
  AppendDecimal(page, top);
  page += ") scale(";
  AppendSixDigits(page, columnWidth);
  page += ' ';
  AppendDecimal(page, rowHeight);
  page += ")\">";
  std::vector<std::size_t> byName(classes_.size());
  std::iota(byName.begin(), byName.end(), std::size_t{0});
  // Paths are written in name order, not index order, so the page text does not depend on the
  // order the figure listed its classes; for example, classes {"wake", "rest"} write rest's path
  // first.
  std::sort(byName.begin(), byName.end(), [&](std::size_t a, std::size_t b) { return classes_[a] < classes_[b]; });
  for (const std::size_t cls : byName) {
    // A class without cells writes no empty path.
    if (runs_[cls].empty()) continue;
    page += "<path class=\"";
    page += classes_[cls];
    page += "\" d=\"";
    for (const Run& run : runs_[cls]) {
      // Each run becomes a unit-high rectangle; for example, column 4, row 2, width 3 gives "M4
      // 2h3v1h-3z".
      page += 'M';
      AppendDecimal(page, run.column);
      page += ' ';
      AppendDecimal(page, run.row);
      page += 'h';
      AppendDecimal(page, run.width);
      page += "v1h-";
      AppendDecimal(page, run.width);
      page += 'z';
    }
    page += "\"/>";
  }
  page += "</g>\n";
}
