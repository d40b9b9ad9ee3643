#include "report/run_paths.h"

#include "report/svg_text.h"

void RunPaths::Add(const std::string& cls, int column, int row, int width) {
  std::string& d = paths_[cls];
  d += "M" + std::to_string(column) + " " + std::to_string(row) + "h" + std::to_string(width) + "v1h-" +
       std::to_string(width) + "z";
}

void RunPaths::AddRow(int row, int columns, const std::function<std::string(int)>& classOf) {
  int runStart = 0;
  std::string runClass = columns > 0 ? classOf(0) : std::string();
  for (int column = 1; column <= columns; ++column) {
    const std::string cls = column < columns ? classOf(column) : std::string("\n");
    if (cls == runClass) continue;
    if (!runClass.empty()) Add(runClass, runStart, row, column - runStart);
    runStart = column;
    runClass = cls;
  }
}

void RunPaths::AppendGroup(std::string& page, const std::string& groupClass, int left, int top, double columnWidth,
                           int rowHeight) const {
  page += "<g class=\"" + groupClass + "\" shape-rendering=\"crispEdges\" transform=\"translate(" +
          std::to_string(left) + " " + std::to_string(top) + ") scale(" + SvgNumber(columnWidth) + " " +
          std::to_string(rowHeight) + ")\">";
  for (const auto& [cls, d] : paths_) page += "<path class=\"" + cls + "\" d=\"" + d + "\"/>";
  page += "</g>\n";
}
