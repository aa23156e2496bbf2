#pragma once

#include <atomic>

// Counts every heap allocation made through operator new by the test or benchmark program that
// links the hoop_allocation_counter library (it replaces the global operator new), so a test can
// show a stretch of code allocates nothing and a benchmark can report allocations per frame.
// Memory taken with malloc itself (C libraries, the physics pool's regions) is not seen here;
// bench/app/alloc_count.c counts that for a whole program.
namespace testing_support {
extern std::atomic<long> g_Allocations;
}  // namespace testing_support
