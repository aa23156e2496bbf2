#pragma once

#include <atomic>
#include <cstddef>

// Counts every heap allocation of the program (alloc_counter.cpp replaces the global operator
// new), so a benchmark can report allocations per frame.
namespace bench {
extern std::atomic<std::size_t> g_Allocations;
}
