#pragma once

#include <cstddef>
#include <new>

namespace engine::physics {

/// Where Bullet's memory and the physics world's own body records come from: blocks of a few
/// sizes, kept on free lists when they are given back and cut from a region reserved once, so
/// bodies made and removed during a race (a hoop's pieces, a ball re-armed, new contact pairs)
/// never reach the system allocator. Pages of the region that are never used cost nothing.
///
/// Installed as Bullet's allocator before main() runs, in every program that links the physics
/// world, so no Bullet block can come from elsewhere. Blocks are never given back to the
/// system: the pool holds at most what the busiest moment of the run needed.
namespace bullet_memory {

/// A block of at least `size` bytes aligned to `alignment` (at most 16 comes from the pool).
void* Allocate(std::size_t size, std::size_t alignment = 16);
/// Gives back a block from Allocate; null is ignored.
void Free(void* block) noexcept;

/// What the pool has handed out, for tests and benchmarks.
struct Usage {
    /// Blocks handed out since the start, from the pool or not.
    std::size_t blocks = 0;
    /// Blocks handed out and not yet given back.
    std::size_t liveBlocks = 0;
    /// Bytes of the reserved region cut into blocks so far.
    std::size_t carvedBytes = 0;
    /// Times the pool had to ask the system for memory (its first region counts once).
    std::size_t systemRequests = 0;
};
Usage CurrentUsage();
/// False in the address sanitizer's build, where every block comes from the system allocator
/// so the sanitizer watches each one.
bool Pools();

}  // namespace bullet_memory

/// A standard-library allocator over the pool, for the containers of the body records.
template <typename T>
struct PoolAllocator {
    using value_type = T;
    PoolAllocator() = default;
    template <typename U>
    PoolAllocator(const PoolAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) {
        return static_cast<T*>(bullet_memory::Allocate(n * sizeof(T), alignof(T)));
    }
    void deallocate(T* p, std::size_t) noexcept { bullet_memory::Free(p); }
    template <typename U>
    bool operator==(const PoolAllocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace engine::physics
