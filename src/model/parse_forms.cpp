/*
 * Names each parse form, says why a form cannot run here, and fixes one active form for the
 * program in the atomic byte that ActiveForm reads. At the first ActiveForm call, ChooseAtFirstUse
 * reads ZFS_PARSE_FORM once, prints any message and stores its choice only if SetActiveForm has
 * not already stored a form. SupportedForms keeps the forms whose ParseFormMissing is empty, in
 * kParseForms order, and the fallback is the last of them.
 */
#include "model/parse_forms.h"

#include <cstdio>
#include <cstdlib>

namespace parse_forms_detail {

// Starting at kNotChosen sends the first ActiveForm call through ChooseAtFirstUse.
std::atomic<std::uint8_t> active{kNotChosen};

}  // namespace parse_forms_detail

namespace {

#if defined(ZFS_SSE2_FORMS)
constexpr bool kSse2Built = true;
#else
constexpr bool kSse2Built = false;
#endif

constexpr std::string_view kNotBuilt = "not in this build";

std::string_view Avx512Missing() {
#if defined(ZFS_AVX512_FORMS)
  // Asked once: the answer cannot change while the program runs. The first parse may come
  // before the constructors that would otherwise set up the detection.
  static const bool present = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
           __builtin_cpu_supports("avx512vbmi") && __builtin_cpu_supports("avx512vbmi2") &&
           __builtin_cpu_supports("popcnt") && __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2");
  }();
  // An empty reason means the form can run; callers test empty(), not the text.
  if (present) return {};
  return "this processor lacks AVX-512 F, BW, VBMI or VBMI2, or BMI, BMI2 or POPCNT";
#else
  return kNotBuilt;
#endif
}

// back() never meets an empty vector, because portable's reason is always empty. kParseForms lists
// the forms narrowest first, so the last supported form is the widest.
ParseForm WidestSupported() {
  const std::vector<ParseForm> supported = SupportedForms();
  return supported.back();
}

}  // namespace

std::string_view ParseFormName(ParseForm form) {
  switch (form) {
    case ParseForm::kPortable:
      return "portable";
    case ParseForm::kSse2:
      return "sse2";
    case ParseForm::kAvx512:
      return "avx512";
  }
  // Reached only for a byte outside the enum's three values.
  return "unknown";
}

std::string_view ParseFormMissing(ParseForm form) {
  switch (form) {
    case ParseForm::kPortable:
      return {};
    case ParseForm::kSse2:
      return kSse2Built ? std::string_view{} : kNotBuilt;
    case ParseForm::kAvx512:
      return Avx512Missing();
  }
  return kNotBuilt;
}

std::vector<ParseForm> SupportedForms() {
  std::vector<ParseForm> supported;
  for (const ParseForm form : kParseForms) {
    if (ParseFormMissing(form).empty()) supported.push_back(form);
  }
  return supported;
}

ParseFormChoice ChooseParseForm(const char* asked) {
  const ParseForm widest = WidestSupported();
  // An unset or empty variable gives the widest form with no message.
  if (asked == nullptr || *asked == '\0') return {widest, {}};
  const std::string_view name(asked);
  // For example "; sse2 runs" when sse2 is the widest supported form.
  const std::string fallback = "; " + std::string(ParseFormName(widest)) + " runs";
  for (const ParseForm form : kParseForms) {
    if (name != ParseFormName(form)) continue;
    const std::string_view missing = ParseFormMissing(form);
    if (missing.empty()) return {form, {}};
    return {widest, "ZFS_PARSE_FORM=" + std::string(name) + ": " + std::string(missing) + fallback};
  }
  std::string known;
  // Lists every form, built or not, as "portable, sse2, avx512"; a comma goes only before names
  // after the first.
  for (const ParseForm form : kParseForms) known += (known.empty() ? "" : ", ") + std::string(ParseFormName(form));
  return {widest, "ZFS_PARSE_FORM=" + std::string(name) + ": no such parse form (" + known + ")" + fallback};
}

bool SetActiveForm(ParseForm form) {
  if (!ParseFormMissing(form).empty()) return false;
  parse_forms_detail::active.store(static_cast<std::uint8_t>(form), std::memory_order_relaxed);
  return true;
}

ParseForm parse_forms_detail::ChooseAtFirstUse() {
  // The variable is read and its message written once, however many threads start at once.
  static const ParseForm chosen = [] {
    const ParseFormChoice choice = ChooseParseForm(std::getenv("ZFS_PARSE_FORM"));
    if (!choice.message.empty()) std::fprintf(stderr, "%s\n", choice.message.c_str());
    return choice.form;
  }();
  // A form set before the first parse stays.
  std::uint8_t expected = kNotChosen;
  // This succeeds only while the byte still holds kNotChosen, so a form stored earlier stays. The
  // load then returns whichever store won.
  active.compare_exchange_strong(expected, static_cast<std::uint8_t>(chosen), std::memory_order_relaxed);
  return static_cast<ParseForm>(active.load(std::memory_order_relaxed));
}
