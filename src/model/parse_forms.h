#pragma once

// The forms of the hot steps of reading a recording (the line parse, the line search, the
// report's minute step), listed once and chosen once.
//
//   portable  always built: plain C++ on 64-bit words, for any processor.
//   sse2      16 bytes at a time; built for x86-64, where every processor has SSE2.
//   avx512    64 bytes at a time, for a few steps of the line parse; built for that
//             instruction set alone (ZFS_AVX512_TARGET) and run only where the processor
//             reports AVX-512 F, BW, VBMI and VBMI2 with BMI, BMI2 and POPCNT. Its other
//             steps are the sse2 ones.
//
// A build with ZFS_PORTABLE_ONLY (a CMake option) holds the portable forms alone, as a build
// for another kind of processor would. All forms give the same results; the tests run each
// one this processor supports.
//
// One form is active for the whole program: the widest this processor supports, unless the
// environment variable ZFS_PARSE_FORM names another ("portable", "sse2" or "avx512"). The
// variable is read once, at the first parse. A name that is unknown, or a form that is not
// built or not supported here, is not fatal: a message on standard error says so and the
// widest supported form is active, as without the variable, so that a misspelt setting never
// stops a run (the benchmarks print the form that ran). Every step with more than one form
// reads the active form once per call of a per-line or per-buffer function, never per byte.

#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#if defined(__SSE2__) && !defined(ZFS_PORTABLE_ONLY)
#define ZFS_SSE2_FORMS 1
#endif

#if defined(ZFS_SSE2_FORMS) && defined(__x86_64__) && defined(__GNUC__)
#define ZFS_AVX512_FORMS 1
#define ZFS_AVX512_TARGET __attribute__((target("avx512f,avx512bw,avx512vbmi,avx512vbmi2,popcnt,bmi,bmi2")))
#endif

enum class ParseForm : std::uint8_t { kPortable, kSse2, kAvx512 };

// Every form, narrowest first, whether built or not.
inline constexpr std::array<ParseForm, 3> kParseForms = {ParseForm::kPortable, ParseForm::kSse2, ParseForm::kAvx512};

// "portable", "sse2" or "avx512": the name ZFS_PARSE_FORM takes.
std::string_view ParseFormName(ParseForm form);

// Why form cannot run here ("not built", "this processor lacks ..."); empty when it can.
std::string_view ParseFormMissing(ParseForm form);

// The forms that can run here, narrowest first; portable is always the first.
std::vector<ParseForm> SupportedForms();

// The form the program starts with for a value of ZFS_PARSE_FORM (nullptr when it is not
// set, and an empty value counts as not set), and the message for standard error, empty
// when the value is taken as it stands.
struct ParseFormChoice {
  ParseForm form;
  std::string message;
};
ParseFormChoice ChooseParseForm(const char* asked);

// Makes form the active one, for tests and benchmarks that run each form in turn. False
// when it cannot run here; the active form is then left as it is. The forms give the same
// results, so a change while other threads parse is harmless, but tests set it between runs.
[[nodiscard]] bool SetActiveForm(ParseForm form);

namespace parse_forms_detail {
inline constexpr std::uint8_t kNotChosen = 0xFF;
extern std::atomic<std::uint8_t> active;
ParseForm ChooseAtFirstUse();
}  // namespace parse_forms_detail

// The active form: one relaxed load, and at the first call the choice from the environment.
inline ParseForm ActiveForm() {
  const std::uint8_t form = parse_forms_detail::active.load(std::memory_order_relaxed);
  if (form == parse_forms_detail::kNotChosen) [[unlikely]] {
    return parse_forms_detail::ChooseAtFirstUse();
  }
  return static_cast<ParseForm>(form);
}
