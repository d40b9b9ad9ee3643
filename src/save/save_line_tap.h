#pragma once

#include "save/save_line_parse.h"

// Sees each valid line of a chosen type that a reading assembly takes, in file order, so
// that other work on the same lines needs no second reading of the file.
class SaveLineTap {
 public:
  virtual ~SaveLineTap() = default;
  // line: valid for the save (ParseSaveLine true), its views live until the next line;
  // place: its type's place in the chosen type list.
  virtual void ChosenLine(const SaveLine& line, int place) = 0;
};
