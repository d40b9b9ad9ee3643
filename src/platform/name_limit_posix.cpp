/*
 * Asks pathconf for the folder's name limit; a result of -1 (failure or no limit) or 0 falls back
 * to 255.
 */
#include "platform/name_limit.h"

#include <unistd.h>

namespace {

constexpr std::size_t kCommonNameMax = 255;

}  // namespace

std::size_t NameMax(const std::filesystem::path& folder) {
  const long limit = ::pathconf(folder.c_str(), _PC_NAME_MAX);
  return limit > 0 ? static_cast<std::size_t>(limit) : kCommonNameMax;
}
