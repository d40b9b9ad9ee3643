#pragma once

#include <optional>
#include <string>
#include <string_view>

// The run name as typed, with white space at both ends removed, when it is valid: not
// empty and made of ASCII letters and digits only. Anything else (a blank inside, "_",
// "-", a letter outside ASCII) gives no name. Being ASCII alphanumeric, a valid name can
// never reach outside the folder it is created in.
std::optional<std::string> CheckRunName(std::string_view typed);
