#pragma once

#include <functional>
#include <map>
#include <string>

// Cells of one class along a row drawn as one path per class: each run of equal cells is a
// subpath "M<column> <row>h<width>v1h-<width>z" in cell units, which the group scales to
// the figure.
class RunPaths {
 public:
  void Add(const std::string& cls, int column, int row, int width);
  // One row of cells: classOf(column) gives a class, or an empty text for nothing.
  void AddRow(int row, int columns, const std::function<std::string(int)>& classOf);
  // The group of class groupClass at (left, top), a cell columnWidth by rowHeight units.
  void AppendGroup(std::string& page, const std::string& groupClass, int left, int top, double columnWidth,
                   int rowHeight) const;

 private:
  std::map<std::string, std::string> paths_;
};
