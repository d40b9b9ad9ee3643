#pragma once

#include <cstddef>

// The alignment of what a worker of a pass rewrites at every line or reading (its line
// reader, its bin tables, its monitor's report, the report's minute binner). Two workers'
// hot data on one cache line would make each write take the line from the other core. 128
// bytes rather than the 64 of a cache line: processors that fetch the adjacent line along
// with each one they load (x86's spatial prefetcher pairs lines) would still pass pairs of
// lines between the cores.
inline constexpr std::size_t kWorkerDataAlignment = 128;
