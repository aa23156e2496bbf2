#include "engine/physics/bullet_memory.h"

#include <LinearMath/btAlignedAllocator.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <mutex>

namespace engine::physics::bullet_memory {
namespace {

// Every block starts 16 bytes after a header that says where it came from, so Free needs no
// size and Bullet's 16-byte alignment holds.
struct alignas(16) Header {
    std::uint32_t sizeClass;
    std::uint32_t magic;
    void* system;  // the system's block, for blocks too big for the pool
};
static_assert(sizeof(Header) == 16);

constexpr std::uint32_t kMagic = 0x48b0b0d1u;
constexpr std::uint32_t kSystem = 0xffffffffu;
// Classes: 16 to 256 bytes in steps of 16 (a body's parts, proxies, tree nodes), then powers of
// two up to 1 MB (Bullet's growing arrays double).
constexpr std::size_t kSmallStep = 16;
constexpr std::size_t kSmallClasses = 16;
constexpr std::size_t kLargeClasses = 12;  // 512 B to 1 MB
constexpr std::size_t kClasses = kSmallClasses + kLargeClasses;
// A level's bodies, pairs and solver arrays take under 2 MB; only the pages used are ever
// resident, so reserving more costs address space, not memory.
constexpr std::size_t kRegionBytes = std::size_t{8} << 20;

#if defined(__SANITIZE_ADDRESS__)
// Under the address sanitizer every block is the system's, so it still sees Bullet's misuse: a
// block used after it was given back, or written past its end, would stay inside the pool's
// region unseen.
constexpr bool kPooling = false;
#else
constexpr bool kPooling = true;
#endif

std::size_t ClassSize(std::uint32_t c) {
    return c < kSmallClasses ? (c + 1) * kSmallStep : std::size_t{512} << (c - kSmallClasses);
}

std::uint32_t ClassOf(std::size_t size) {
    if (size <= kSmallClasses * kSmallStep) {
        return static_cast<std::uint32_t>(size == 0 ? 0 : (size - 1) / kSmallStep);
    }
    for (std::uint32_t c = kSmallClasses; c < kClasses; ++c)
        if (size <= ClassSize(c)) return c;
    return kSystem;
}

struct FreeBlock {
    FreeBlock* next;
};

class Pool {
public:
    void* Allocate(std::size_t size, std::size_t alignment) {
        const std::uint32_t c = kPooling && alignment <= 16 ? ClassOf(size) : kSystem;
        std::lock_guard lock(m_Mutex);
        ++m_Usage.blocks;
        ++m_Usage.liveBlocks;
        if (c == kSystem) return FromSystem(size, alignment);
        if (FreeBlock* block = m_Free[c]) {
            m_Free[c] = block->next;
            return block;
        }
        const std::size_t need = sizeof(Header) + ClassSize(c);
        if (m_Left < need) NewRegion(need);
        auto* header = reinterpret_cast<Header*>(m_Next);
        m_Next += need;
        m_Left -= need;
        m_Usage.carvedBytes += need;
        header->sizeClass = c;
        header->magic = kMagic;
        header->system = nullptr;
        return header + 1;
    }

    void Free(void* block) noexcept {
        auto* header = static_cast<Header*>(block) - 1;
        if (header->magic != kMagic) {
            // A block Bullet's own allocator made before this one was installed: it keeps the
            // system's pointer just before the block.
            std::free(static_cast<void**>(block)[-1]);
            return;
        }
        std::lock_guard lock(m_Mutex);
        --m_Usage.liveBlocks;
        if (header->sizeClass == kSystem) {
            std::free(header->system);
            return;
        }
        auto* free = static_cast<FreeBlock*>(block);
        free->next = m_Free[header->sizeClass];
        m_Free[header->sizeClass] = free;
    }

    Usage Current() {
        std::lock_guard lock(m_Mutex);
        return m_Usage;
    }

private:
    void* FromSystem(std::size_t size, std::size_t alignment) {
        ++m_Usage.systemRequests;
        const std::size_t align = alignment < 16 ? 16 : alignment;
        void* system = std::malloc(size + sizeof(Header) + align);
        if (!system) throw std::bad_alloc();
        const auto start = reinterpret_cast<std::uintptr_t>(system) + sizeof(Header);
        auto* header = reinterpret_cast<Header*>((start + align - 1) / align * align) - 1;
        header->sizeClass = kSystem;
        header->magic = kMagic;
        header->system = system;
        return header + 1;
    }

    void NewRegion(std::size_t need) {
        // The rest of the old region stays unused: what is cut from it is never moved.
        const std::size_t bytes = need > kRegionBytes ? need : kRegionBytes;
        void* region = std::malloc(bytes);
        if (!region) throw std::bad_alloc();
        ++m_Usage.systemRequests;
        // malloc's 16-byte alignment is the headers' alignment.
        m_Next = static_cast<unsigned char*>(region);
        m_Left = bytes;
    }

    std::mutex m_Mutex;
    std::array<FreeBlock*, kClasses> m_Free{};
    unsigned char* m_Next = nullptr;
    std::size_t m_Left = 0;
    Usage m_Usage;
};

Pool& ThePool() {
    // Never destroyed: Bullet objects in static storage may be freed after main returns.
    static Pool* pool = new Pool;
    return *pool;
}

void* BulletAllocate(std::size_t size, int alignment) {
    return ThePool().Allocate(size, static_cast<std::size_t>(alignment));
}
void BulletFree(void* block) {
    Free(block);
}

// Before main(), so every block Bullet makes in the program comes from the pool.
[[maybe_unused]] const bool g_Installed = [] {
    btAlignedAllocSetCustomAligned(&BulletAllocate, &BulletFree);
    return true;
}();

}  // namespace

void* Allocate(std::size_t size, std::size_t alignment) {
    return ThePool().Allocate(size, alignment);
}

void Free(void* block) noexcept {
    if (block) ThePool().Free(block);
}

bool Pools() {
    return kPooling;
}

Usage CurrentUsage() {
    return ThePool().Current();
}

}  // namespace engine::physics::bullet_memory
