#pragma once

#include <string>
#include <vector>

namespace CLI {
class Validator;
}

// Option values that the save and the report read alike.

// The data types of a --types list, cut at its commas; blank entries are dropped and the
// others kept as written (their blanks are part of a type such as "TA tube").
std::vector<std::string> SplitTypes(const std::string& list);

// The CLI11 check of a --bin value: one of the window's bin lengths, in seconds.
CLI::Validator BinLengthValidator();
