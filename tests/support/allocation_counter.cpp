/*
 * Sends the global new and delete through malloc and free, adding to a relaxed atomic tally on
 * each new. Plain and array forms share one helper and aligned forms another. Deletes leave the
 * tally alone, so it counts requests made, not blocks still live.
 */
#include "support/allocation_counter.h"

#include <cstdlib>
#include <new>

namespace testing_support {
// Constant-initialised, so allocations made by static constructors before main are counted too.
std::atomic<long> g_Allocations{0};
}  // namespace testing_support

namespace {

void* Counted(std::size_t size) {
    testing_support::g_Allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like a failure here, so an empty request takes
    // one byte.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

void* CountedAligned(std::size_t size, std::align_val_t alignment) {
    testing_support::g_Allocations.fetch_add(1, std::memory_order_relaxed);
    // For example, 40 bytes at alignment 32 become 71 / 32 * 32 = 64.
    const auto align = static_cast<std::size_t>(alignment);
    // aligned_alloc wants a whole number of alignments.
    if (void* p = std::aligned_alloc(align, (size + align - 1) / align * align)) return p;
    throw std::bad_alloc();
}

}  // namespace

// GCC cannot see that these replacements pair malloc with free by design.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    return Counted(size);
}
void* operator new[](std::size_t size) {
    return Counted(size);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return CountedAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return CountedAligned(size, alignment);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop
