/*
 * Builds a status from a system error code, using the input/output error for a code of 0 so that a
 * reason is always given.
 */
#include "platform/system_error.h"

#include <utility>

Status SystemError(std::string what, std::filesystem::path file, std::error_code error) {
  if (!error) error = std::make_error_code(std::errc::io_error);
  return Status::Error(std::move(what), std::move(file), error.message());
}
