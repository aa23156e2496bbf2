/*
 * Generates 32-bit numbers from a 64-bit state and derives floats, ranges and sphere points from
 * them. Every draw goes through NextU32 and advances the state, so adding or removing a call
 * shifts all later results.
 */
#include "engine/random/random.h"

#include <glm/geometric.hpp>

namespace engine {

// PCG32 (O'Neill): small state, good statistics, trivially portable.
void Random::Seed(std::uint64_t seed) {
    m_State = 0;
    // The increment must be odd for the generator to reach its full period.
    m_Inc = (seed << 1u) | 1u;
    NextU32();
    m_State += seed;
    NextU32();
}

std::uint32_t Random::NextU32() {
    std::uint64_t old = m_State;
    m_State = old * 6364136223846793005ULL + m_Inc;
    auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<std::uint32_t>(old >> 59u);
    // The mask turns a shift by 32, undefined when rot is 0, into a shift by 0.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

float Random::Value() {
    // 24 bits fit a float exactly, so the largest result is 16777215/16777216, below 1.
    return static_cast<float>(NextU32() >> 8) * (1.0f / 16777216.0f);
}

float Random::Range(float min, float max) {
    return min + (max - min) * Value();
}

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    // Widened first, since the difference of two ints can overflow an int.
    auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
    // Scales by the high half of the product: span 10 with a raw value of 2^31 gives 5.
    return static_cast<int>(min + static_cast<std::int64_t>((NextU32() * span) >> 32));
}

glm::vec3 Random::InsideUnitSphere() {
    for (;;) {
        glm::vec3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        // Rejecting points of the cube outside the sphere keeps the density even; about half are
        // kept.
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

glm::vec3 Random::OnUnitSphere() {
    for (;;) {
        glm::vec3 p = InsideUnitSphere();
        float len2 = glm::dot(p, p);
        // A point too near the centre is drawn again, as its division would be imprecise or by
        // zero.
        if (len2 > 1e-6f) return p / std::sqrt(len2);
    }
}

}  // namespace engine
