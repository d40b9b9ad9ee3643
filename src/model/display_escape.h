#pragma once

#include <string>
#include <string_view>

// Texts taken from the monitor files (the data types of column 8) become display text only
// through this function, so that a file can never steer a terminal or break a log line.

// The text with every byte that a terminal or the log could take for a control written as
// \x and two lowercase hex digits: the control bytes 0x00 to 0x1F and 0x7F, the control
// characters U+0080 to U+009F, and every byte that is not part of well-formed UTF-8 (a
// lone 0x9B is a control sequence on some terminals). Printable ASCII and well-formed
// UTF-8 of printable characters come back unchanged; a backslash stays a backslash.
std::string EscapeForDisplay(std::string_view text);

// Whether EscapeForDisplay leaves the text as it is.
bool IsDisplaySafe(std::string_view text);
