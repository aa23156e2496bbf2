#pragma once

#include <atomic>

// Counts every heap allocation of the test program that links allocation_counter.cpp (it
// replaces the global operator new), so a test can show a stretch of code allocates nothing.
namespace testing_support {
extern std::atomic<long> g_Allocations;
}  // namespace testing_support
