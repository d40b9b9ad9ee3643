/*
 * Tests how a parse form is picked: which forms this build and processor can run, and how the
 * ZFS_PARSE_FORM value chooses one. When the value cannot be honoured, the choice falls back to
 * the widest runnable form with a message. The active form can be set only to a runnable one. A
 * form counts as supported exactly when ParseFormMissing gives no reason, and every expectation is
 * built on that, so the tests hold on whatever processor runs them.
 */
#include "model/parse_forms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// An empty reason means the form can run here; any text says why it cannot.
bool Supported(ParseForm form) { return ParseFormMissing(form).empty(); }

// What runs here: portable always, narrowest first, and exactly the forms without a reason
// to be missing.
TEST(ParseForms, SupportedFormsAreThoseWithoutAReasonNarrowestFirst) {
  const std::vector<ParseForm> supported = SupportedForms();
  ASSERT_FALSE(supported.empty());
  EXPECT_EQ(supported.front(), ParseForm::kPortable);
  EXPECT_TRUE(std::is_sorted(supported.begin(), supported.end()));
  for (const ParseForm form : kParseForms) {
    SCOPED_TRACE(std::string(ParseFormName(form)));
    EXPECT_EQ(std::count(supported.begin(), supported.end(), form), Supported(form) ? 1 : 0);
  }
#if defined(ZFS_SSE2_FORMS)
  EXPECT_TRUE(Supported(ParseForm::kSse2)) << "every processor this build runs on has SSE2";
#else
  EXPECT_EQ(supported.size(), 1u) << "a build without the SSE2 forms holds no wider one";
#endif
}

TEST(ParseForms, TheEnvironmentValueNamesTheFormOrIsRefusedWithAMessage) {
  // The widest supported form is the fallback for every value that cannot be honoured, which is
  // why each refused row expects it.
  const ParseForm widest = SupportedForms().back();
  // Every refusal ends in this suffix, so on a machine whose widest form is named sse2 it reads ";
  // sse2 runs".
  const std::string runs = "; " + std::string(ParseFormName(widest)) + " runs";
  struct Row {
    const char* name;
    const char* value;  // nullptr: not set
    std::string message;
  };
  // An unset or empty value chooses silently. A name must match letter for letter, so SSE2 is
  // refused like any unknown word.
  std::vector<Row> rows = {
      {.name = "not set", .value = nullptr, .message = ""},
      {.name = "set empty", .value = "", .message = ""},
      {.name = "an unknown name",
       .value = "fast",
       .message = "ZFS_PARSE_FORM=fast: no such parse form (portable, sse2, avx512)" + runs},
      {.name = "a name in other letters",
       .value = "SSE2",
       .message = "ZFS_PARSE_FORM=SSE2: no such parse form (portable, sse2, avx512)" + runs},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const ParseFormChoice choice = ChooseParseForm(row.value);
    EXPECT_EQ(choice.form, widest);
    EXPECT_EQ(choice.message, row.message);
  }
  // Each form's own name is taken when the form can run. Otherwise the message gives the form's
  // missing reason in place of the list of names.
  for (const ParseForm form : kParseForms) {
    const std::string name(ParseFormName(form));
    SCOPED_TRACE(name);
    const ParseFormChoice choice = ChooseParseForm(name.c_str());
    if (Supported(form)) {
      EXPECT_EQ(choice.form, form);
      EXPECT_EQ(choice.message, "");
    } else {
      EXPECT_EQ(choice.form, widest);
      EXPECT_EQ(choice.message, "ZFS_PARSE_FORM=" + name + ": " + std::string(ParseFormMissing(form)) + runs);
    }
  }
}

// A form that cannot run here is refused and leaves the active one as it was.
TEST(ParseForms, SetActiveFormTakesOnlyASupportedForm) {
  const ParseForm before = ActiveForm();
  for (const ParseForm form : kParseForms) {
    SCOPED_TRACE(std::string(ParseFormName(form)));
    // Going back to portable before each try means a refused form is checked to leave the active
    // one unchanged, not merely equal to whatever the last pass left.
    ASSERT_TRUE(SetActiveForm(ParseForm::kPortable));
    EXPECT_EQ(SetActiveForm(form), Supported(form));
    EXPECT_EQ(ActiveForm(), Supported(form) ? form : ParseForm::kPortable);
  }
  // The active form is process-wide state, so it is put back for the tests that run after this
  // one.
  EXPECT_TRUE(SetActiveForm(before));
}

}  // namespace
