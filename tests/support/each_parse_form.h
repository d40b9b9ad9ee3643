#pragma once

// Tests run once per parse form (model/parse_forms.h): a TEST_P suite whose fixture is
// EachParseForm, instantiated over every form with
//   INSTANTIATE_TEST_SUITE_P(Forms, Suite, testing::ValuesIn(kParseForms), zfstest::ParseFormTestName);
// The test's form is active while it runs and the one before is put back after. A form that
// cannot run here skips its tests with its name and the reason ("avx512: this processor
// lacks ..."), so that a run without a form says so instead of passing by another form.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>

#include "model/parse_forms.h"

// A form by its name in test messages ("where GetParam() = avx512").
inline void PrintTo(ParseForm form, std::ostream* out) { *out << ParseFormName(form); }

namespace zfstest {

class EachParseForm : public testing::TestWithParam<ParseForm> {
 protected:
  void SetUp() override {
    const std::string_view missing = ParseFormMissing(GetParam());
    if (!missing.empty()) GTEST_SKIP() << ParseFormName(GetParam()) << ": " << missing;
    ASSERT_TRUE(SetActiveForm(GetParam()));
  }
  void TearDown() override { (void)SetActiveForm(before_); }

 private:
  const ParseForm before_ = ActiveForm();
};

// "portable", "sse2", "avx512": the last part of each test's name.
inline std::string ParseFormTestName(const testing::TestParamInfo<ParseForm>& info) {
  return std::string(ParseFormName(info.param));
}

}  // namespace zfstest
