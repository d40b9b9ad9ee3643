/*
 * Trims white space from a typed run name and accepts it only when something remains and it holds
 * nothing but ASCII letters and digits.
 */
#include "control/run_name.h"

namespace {

bool IsWhiteSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

bool IsAsciiLetterOrDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

// "  Run7 \n" gives "Run7"; "Run 7" and a blank entry give none, as inner white space is not
// trimmed.
std::optional<std::string> CheckRunName(std::string_view typed) {
  while (!typed.empty() && IsWhiteSpace(typed.front())) typed.remove_prefix(1);
  while (!typed.empty() && IsWhiteSpace(typed.back())) typed.remove_suffix(1);
  if (typed.empty()) {
    return std::nullopt;
  }
  for (const char c : typed) {
    if (!IsAsciiLetterOrDigit(c)) {
      return std::nullopt;
    }
  }
  return std::string(typed);
}
