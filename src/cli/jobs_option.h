#pragma once

#include <CLI/CLI.hpp>

#include <cstdint>

// --jobs N: the workers of a pass, each on monitors of its own. 0 (the default) is one per
// hardware thread; 1 works the monitors one after another. The output is the same for all.
inline void AddJobsOption(CLI::App& parser, std::int64_t& jobs) {
  parser.add_option("--jobs", jobs, "Workers, each on monitors of its own (default 0: one per hardware thread)")
      ->check(CLI::Range(std::int64_t{0}, std::int64_t{1024}));
}
