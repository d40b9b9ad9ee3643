#pragma once

#include <string>
#include <vector>

// The rules of the output type popup, a single popup that works as a multiple choice.
// Rows are "   " + type (unmarked), "+ " + type (marked), then, for two types or more,
// "All" and "Select" (which a choice turns into "None" and back). Every test of whether a
// row contains a text ignores letter case; a marker replacement changes only its first
// occurrence in the row.

// The rows that the popup offers after a scan, from the types in list order (the caller
// sorts them), and the row the popup then selects. No type gives the one marked row
// "+ Ct"; one type is offered already marked; two or more are offered unmarked, with "All"
// and "Select" after them and "Select" selected.
struct OutputTypeRows {
  std::vector<std::string> rows;
  int selectedRow = 0;
};
OutputTypeRows FillOutputTypeRows(const std::vector<std::string>& types);

// The rows after row `chosen` has been chosen. singleChoice is the "Make Channel Files"
// box: with it ticked, or when the chosen row is a tube type, the choice is a single one.
// A chosen row outside the rows changes nothing.
std::vector<std::string> ApplyOutputTypeChoice(std::vector<std::string> rows, int chosen, bool singleChoice);

// The marked types in row order: every row that contains "+", with its first "+" removed
// and white space at both ends trimmed. May be empty.
std::vector<std::string> CollectMarkedTypes(const std::vector<std::string>& rows);
