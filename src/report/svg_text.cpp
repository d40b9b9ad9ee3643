#include "report/svg_text.h"

#include <cstdio>

std::string SvgNumber(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", value);
  return text;
}

void AppendSvgText(std::string& page, const std::string& cls, double x, double y, const std::string& markup) {
  page += "<text class=\"" + cls + "\" x=\"" + SvgNumber(x) + "\" y=\"" + SvgNumber(y) + "\">" + markup + "</text>";
}
