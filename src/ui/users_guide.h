#pragma once

#include <string>

// The User's Guide that the log shows when the window opens: 32 lines joined by the given
// line end, beginning and ending with one (31 line ends in all).
std::string UsersGuideText(const std::string& lineEnd);
