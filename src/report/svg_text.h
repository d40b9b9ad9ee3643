#pragma once

#include <string>
#include <string_view>

// A number as the page's SVG writes it: at most six significant digits.
std::string SvgNumber(double value);

// Appends <text class="cls" x=".." y="..">markup</text>; markup must already be safe.
void AppendSvgText(std::string& page, std::string_view cls, double x, double y, std::string_view markup);

// The width of every figure of the page in SVG units. The page draws each figure at its
// full width, so at a 1000 px browser window (about 960 px of page) a unit is about
// 0.79 px, and the figures' text of 14 units stays above 11 px.
inline constexpr int kFigureWidth = 1210;
