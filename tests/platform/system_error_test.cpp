// A failed call as a status: the file in its own field, the system's text as the reason.
#include "platform/system_error.h"

#include <gtest/gtest.h>

#include <system_error>

namespace {

TEST(SystemError, KeepsTheFileApartAndNeverLacksAReason) {
  const Status folder = SystemError("cannot create", "/out/R/RM001.txt",
                                    std::make_error_code(std::errc::is_a_directory));
  EXPECT_EQ(folder.File(), "/out/R/RM001.txt");
  EXPECT_EQ(folder.ToString(), "cannot create /out/R/RM001.txt: Is a directory");
  const Status silent = SystemError("cannot write", "/out/R/RM001.txt", std::error_code());
  EXPECT_FALSE(silent.IsOk());
  EXPECT_EQ(silent.Reason(), "Input/output error");
}

}  // namespace
