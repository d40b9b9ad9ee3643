/*
 * Writes numbers and text elements for the page's SVG, giving every coordinate through
 * AppendSixDigits, so both come out at six significant digits.
 */
#include "report/svg_text.h"

#include "report/number_text.h"

std::string SvgNumber(double value) {
  std::string text;
  AppendSixDigits(text, value);
  return text;
}

void AppendSvgText(std::string& page, std::string_view cls, double x, double y, std::string_view markup) {
  page += "<text class=\"";
  page += cls;
  page += "\" x=\"";
  AppendSixDigits(page, x);
  page += "\" y=\"";
  AppendSixDigits(page, y);
  page += "\">";
  page += markup;
  page += "</text>";
}
