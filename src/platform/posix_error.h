#pragma once

#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

#include "platform/system_error.h"

// For the POSIX forms of the platform only: a failed call, told by its errno value.
inline Status PosixError(std::string what, std::filesystem::path file, int error) {
  return SystemError(std::move(what), std::move(file), std::error_code(error, std::generic_category()));
}
