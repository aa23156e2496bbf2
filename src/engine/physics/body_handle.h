#pragma once

#include <cstdint>

namespace engine::physics {

/// Names one body of a PhysicsWorld. The generation tells a reused slot from the body that held it
/// before, so a handle kept past DestroyBody reads as invalid instead of reaching a stranger.
struct BodyHandle {
    static constexpr std::uint32_t kNoIndex = 0xffffffffu;

    /// Slot in the world's body table; kNoIndex for the null handle.
    std::uint32_t index = kNoIndex;
    /// Bumped each time the slot is freed.
    std::uint32_t generation = 0;

    /// True for the default handle, which never names a body (CreateBody returns it on failure).
    bool IsNull() const { return index == kNoIndex; }

    friend bool operator==(const BodyHandle&, const BodyHandle&) = default;
};

}  // namespace engine::physics
