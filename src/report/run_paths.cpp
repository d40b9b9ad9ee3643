#include "report/run_paths.h"

#include <algorithm>
#include <numeric>

#include "report/number_text.h"

RunPaths::RunPaths(std::span<const std::string_view> classes)
    : classes_(classes.begin(), classes.end()), paths_(classes.size()) {}

void RunPaths::Add(int cls, int column, int row, int width) {
  std::string& d = paths_[static_cast<std::size_t>(cls)];
  d += 'M';
  AppendInteger(d, column);
  d += ' ';
  AppendInteger(d, row);
  d += 'h';
  AppendInteger(d, width);
  d += "v1h-";
  AppendInteger(d, width);
  d += 'z';
}

void RunPaths::AppendGroup(std::string& page, std::string_view groupClass, int left, int top, double columnWidth,
                           int rowHeight) const {
  page += "<g class=\"";
  page += groupClass;
  page += "\" shape-rendering=\"crispEdges\" transform=\"translate(";
  AppendInteger(page, left);
  page += ' ';
  AppendInteger(page, top);
  page += ") scale(";
  AppendSixDigits(page, columnWidth);
  page += ' ';
  AppendInteger(page, rowHeight);
  page += ")\">";
  std::vector<std::size_t> byName(classes_.size());
  std::iota(byName.begin(), byName.end(), std::size_t{0});
  std::sort(byName.begin(), byName.end(), [&](std::size_t a, std::size_t b) { return classes_[a] < classes_[b]; });
  for (const std::size_t cls : byName) {
    if (paths_[cls].empty()) continue;
    page += "<path class=\"";
    page += classes_[cls];
    page += "\" d=\"";
    page += paths_[cls];
    page += "\"/>";
  }
  page += "</g>\n";
}
