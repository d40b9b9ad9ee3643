// ZFS_PARSE_FORM as a script sees it: the batch program prints the same by every parse form,
// and a value that names no form that runs here adds one line to standard error, nothing else.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "model/parse_forms.h"
#include "support/cli_process.h"

namespace {

// Sets ZFS_PARSE_FORM for the children started while it lives, and puts back what was there.
class ParseFormVariable {
 public:
  explicit ParseFormVariable(const char* value) {
    if (const char* before = std::getenv("ZFS_PARSE_FORM")) before_ = before;
    if (value == nullptr) {
      unsetenv("ZFS_PARSE_FORM");
    } else {
      setenv("ZFS_PARSE_FORM", value, 1);
    }
  }
  ~ParseFormVariable() {
    if (before_) {
      setenv("ZFS_PARSE_FORM", before_->c_str(), 1);
    } else {
      unsetenv("ZFS_PARSE_FORM");
    }
  }
  ParseFormVariable(const ParseFormVariable&) = delete;
  ParseFormVariable& operator=(const ParseFormVariable&) = delete;

 private:
  std::optional<std::string> before_;
};

// The scan with verification and the save's preview of the examples: the scan's and the
// save's line parse.
std::vector<CliResult> RunExamples() {
  return {RunCli({"scan", ZFS_EXAMPLES_DIR}), RunCli({"save", ZFS_EXAMPLES_DIR, "--preview"})};
}

TEST(ParseFormVariable, EveryFormPrintsTheSameAndAWrongValueOnlyAddsItsMessage) {
  std::vector<CliResult> plain;
  {
    const ParseFormVariable unset(nullptr);
    plain = RunExamples();
  }
  ASSERT_EQ(plain[0].exitCode, 0) << plain[0].err;
  ASSERT_EQ(plain[1].exitCode, 0) << plain[1].err;
  ASSERT_NE(plain[1].out.find("Monitor"), std::string::npos);
  std::vector<std::string> values = {"fast"};
  for (const ParseForm form : kParseForms) values.emplace_back(ParseFormName(form));
  for (const std::string& value : values) {
    SCOPED_TRACE(value);
    const ParseFormChoice choice = ChooseParseForm(value.c_str());
    // The variable is read once, at the first parse, before the program's own messages.
    const std::string message = choice.message.empty() ? "" : choice.message + "\n";
    const ParseFormVariable set(value.c_str());
    const std::vector<CliResult> seen = RunExamples();
    for (std::size_t run = 0; run < seen.size(); ++run) {
      EXPECT_EQ(seen[run].exitCode, plain[run].exitCode);
      EXPECT_EQ(seen[run].out, plain[run].out);
      EXPECT_EQ(seen[run].err, message + plain[run].err);
    }
  }
}

}  // namespace
