#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

// Cells of one class along a row drawn as one path per class: each run of equal cells is a
// subpath "M<column> <row>h<width>v1h-<width>z" in cell units, which the group scales to
// the figure. A figure names its classes once; its rows give each cell the index of its
// class in that list. The runs are kept as numbers and written out once, in the page, so
// that a cell costs no text of its own and the paths no text apart from the page.
class RunPaths {
 public:
  // A cell that draws nothing.
  static constexpr int kNone = -1;

  // classes: the distinct names of the classes, by index; their texts must outlive this.
  explicit RunPaths(std::span<const std::string_view> classes);

  // One row of cells: classOf(column) gives the index of a class, or kNone.
  template <typename ClassOf>
  void AddRow(int row, int columns, ClassOf&& classOf) {
    int runStart = 0;
    int runClass = columns > 0 ? classOf(0) : kNone;
    for (int column = 1; column <= columns; ++column) {
      const int cls = column < columns ? classOf(column) : kRowEnd;
      if (cls == runClass) continue;
      if (runClass != kNone) Add(runClass, runStart, row, column - runStart);
      runStart = column;
      runClass = cls;
    }
  }

  // The group of class groupClass at (left, top), a cell columnWidth by rowHeight units: a
  // path for every class with a cell, in the order of the classes' names.
  void AppendGroup(std::string& page, std::string_view groupClass, int left, int top, double columnWidth,
                   int rowHeight) const;

 private:
  static constexpr int kRowEnd = -2;  // past the last column: ends the row's last run

  struct Run {
    int column;
    int row;
    int width;
  };

  void Add(int cls, int column, int row, int width) {
    runs_[static_cast<std::size_t>(cls)].push_back({column, row, width});
  }

  std::vector<std::string_view> classes_;
  std::vector<std::vector<Run>> runs_;  // by class index
};
