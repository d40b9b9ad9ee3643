#pragma once

#include <filesystem>
#include <string>
#include <system_error>

#include "base/status.h"

// A failed call to the operating system as a status: what failed ("cannot open"), the
// file it concerned, kept in the status's file field and never folded into the text, and
// the system's own text for error as the reason ("No such file or directory"). A call that
// failed without saying why counts as an input/output error, so no failure is ever told
// without a reason.
Status SystemError(std::string what, std::filesystem::path file, std::error_code error);
