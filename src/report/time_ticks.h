#pragma once

#include <cstdint>
#include <vector>

// The second counts at which a time axis from `from` to `to` is labelled: the multiples
// of the shortest of a list of round steps (1 minute ... 1 year) that gives at most
// maxTicks of them, so midnights, whole hours and the like. A span too short for a minute
// step is labelled at its two ends.
std::vector<std::int64_t> ChooseTimeTicks(std::int64_t from, std::int64_t to, int maxTicks);
