/*
 * Keeps the output type choice as plain row strings whose marker prefix is the state. The fill
 * step builds the rows, and each choice passes them through the apply step. The apply step
 * rewrites markers by searching the row text. The collect step reads the marked types back out. No
 * other state is kept, so the rows themselves must round-trip unchanged between calls.
 */
#include "control/output_type_marks.h"

#include <algorithm>
#include <string_view>

#include "model/ascii_case.h"

namespace {

constexpr std::string_view kUnmarked = "   ";
constexpr std::string_view kMarked = "+ ";

bool ContainsIgnoringCase(std::string_view text, std::string_view word) {
  return AsciiFindIgnoringCase(text, word) != std::string_view::npos;
}

void ReplaceFirst(std::string& row, std::string_view from, std::string_view to) {
  const std::size_t at = row.find(from);
  if (at != std::string::npos) {
    row.replace(at, from.size(), to);
  }
}

// Any row whose text holds "tube" in any letter case counts as a tube type.
bool IsTubeRow(std::string_view row) { return ContainsIgnoringCase(row, "tube"); }

// The "Select" test comes first, so even a chosen "Select" row turns into "None". Every other row
// except the chosen one loses its mark.
void MarkOnly(std::vector<std::string>& rows, std::size_t chosen) {
  for (std::size_t j = 0; j < rows.size(); ++j) {
    if (ContainsIgnoringCase(rows[j], "Select")) {
      rows[j] = "None";
    } else if (j == chosen) {
      ReplaceFirst(rows[j], kUnmarked, kMarked);
    } else {
      ReplaceFirst(rows[j], kMarked, kUnmarked);
    }
  }
}

void UnmarkAll(std::vector<std::string>& rows) {
  for (std::string& row : rows) {
    // Once nothing is marked, the "None" row goes back to "Select".
    if (ContainsIgnoringCase(row, "None")) {
      row = "Select";
    } else {
      ReplaceFirst(row, kMarked, kUnmarked);
    }
  }
}

// Tube types are left unmarked, since a tube is only ever marked alone.
void MarkAllButTubes(std::vector<std::string>& rows) {
  for (std::string& row : rows) {
    if (ContainsIgnoringCase(row, "Select")) {
      row = "None";
    } else if (IsTubeRow(row)) {
      ReplaceFirst(row, kMarked, kUnmarked);
    } else {
      ReplaceFirst(row, kUnmarked, kMarked);
    }
  }
}

// Adds the chosen type to the marks; a marked tube type loses its mark.
void AddMark(std::vector<std::string>& rows, std::size_t chosen) {
  // AddMark is reached only for a non-tube row, so the loop removes only a tube's earlier mark.
  ReplaceFirst(rows[chosen], kUnmarked, kMarked);
  for (std::string& row : rows) {
    if (ContainsIgnoringCase(row, "Select")) {
      row = "None";
    } else if (IsTubeRow(row)) {
      ReplaceFirst(row, kMarked, kUnmarked);
    }
  }
}

}  // namespace

OutputTypeRows FillOutputTypeRows(const std::vector<std::string>& types) {
  OutputTypeRows filled;
  if (types.empty()) {
    // With no types, the one row "+ Ct" is already marked, so CollectMarkedTypes gives {"Ct"}.
    filled.rows.push_back("+ Ct");
  } else if (types.size() == 1) {
    filled.rows.push_back(std::string(kMarked) + types.front());
  } else {
    for (const std::string& type : types) {
      filled.rows.push_back(std::string(kUnmarked) + type);
    }
    filled.rows.push_back("All");
    filled.rows.push_back("Select");
    // This points at "Select": three types give rows 0 to 4, so selectedRow is 4.
    filled.selectedRow = static_cast<int>(filled.rows.size()) - 1;
  }
  return filled;
}

std::vector<std::string> ApplyOutputTypeChoice(std::vector<std::string> rows, int chosen, bool singleChoice) {
  // A chosen index of -1 or past the end returns the rows as they came.
  if (chosen < 0 || static_cast<std::size_t>(chosen) >= rows.size()) {
    return rows;
  }
  const std::size_t c = static_cast<std::size_t>(chosen);
  const std::string chosenText = rows[c];
  // A tube row or single choice is tested before "None" and "All", so those two word tests apply
  // only to a multiple choice.
  if (IsTubeRow(chosenText) || singleChoice) {
    MarkOnly(rows, c);
  } else if (ContainsIgnoringCase(chosenText, "None")) {
    UnmarkAll(rows);
  } else if (ContainsIgnoringCase(chosenText, "All")) {
    MarkAllButTubes(rows);
  } else if (chosenText.find(kUnmarked) != std::string::npos) {
    AddMark(rows, c);
  }
  return rows;
}

std::vector<std::string> CollectMarkedTypes(const std::vector<std::string>& rows) {
  std::vector<std::string> types;
  for (const std::string& row : rows) {
    std::string text = row;
    // Unmarked rows, "All", "Select" and "None" hold no "+" and are skipped. "+ Ct" gives "Ct".
    const std::size_t plus = text.find('+');
    if (plus == std::string::npos) {
      continue;
    }
    text.erase(plus, 1);
    // The byte is taken as unsigned so that isspace never sees a negative value.
    const auto isSpace = [](unsigned char ch) { return std::isspace(ch) != 0; };
    while (!text.empty() && isSpace(text.front())) text.erase(text.begin());
    while (!text.empty() && isSpace(text.back())) text.pop_back();
    types.push_back(text);
  }
  return types;
}
