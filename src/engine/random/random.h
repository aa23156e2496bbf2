#pragma once

#include <cstdint>
#include <glm/vec3.hpp>

namespace engine {

/// The one source of game randomness. Its own generator and conversions (not the standard
/// library's distributions, which differ between library versions) so a seed replays the same
/// run on every machine.
class Random {
public:
    explicit Random(std::uint64_t seed = 0x5eed) { Seed(seed); }
    void Seed(std::uint64_t seed);

    /// Next raw 32 random bits.
    std::uint32_t NextU32();
    /// A float in [0, 1).
    float Value();
    /// A float in [min, max] (either order).
    float Range(float min, float max);
    /// An int in [min, maxExclusive); min when the range is empty.
    int Range(int min, int maxExclusive);
    /// A point inside the unit sphere.
    glm::vec3 InsideUnitSphere();
    /// A direction of length 1.
    glm::vec3 OnUnitSphere();

private:
    std::uint64_t m_State = 0;
    std::uint64_t m_Inc = 0;
};

}  // namespace engine
