#pragma once

#include <string>

// Numbers appended to a page or a table in place, without a text of their own: the page
// writes hundreds of thousands of them. Each gives the bytes of the printf form named.
// Integers go in plain decimal through AppendDecimal (save/decimal_text.h).

// decimals digits after the point, as "%.*f" (0 <= decimals <= 17).
void AppendFixed(std::string& text, double value, int decimals);

// At most six significant digits, as "%.6g": "0.5", "1210", "1.5e+06".
void AppendSixDigits(std::string& text, double value);
