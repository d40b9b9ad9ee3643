#pragma once

#include <cstdio>
#include <string>

#include "model/parse_forms.h"

// Prints the parse form that runs (ZFS_PARSE_FORM picks another) and those this processor
// supports, so that figures from different machines or settings are not compared blindly.
inline void PrintParseForm() {
  std::string supported;
  for (const ParseForm form : SupportedForms()) {
    supported += (supported.empty() ? "" : ", ") + std::string(ParseFormName(form));
  }
  std::printf("parse form %s (supported here: %s)\n", std::string(ParseFormName(ActiveForm())).c_str(),
              supported.c_str());
}
