#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <random>
#include <span>
#include <vector>

#include "engine/render/color.h"

namespace engine::render {

/// How a particle looks: a tumbling paper square, a soft additive glow, or a solid dot.
enum class ParticleShape : std::uint8_t { Paper, Glow, Dot };

struct Particle {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};  ///< world units per second
    glm::vec3 gravity{0.0f};   ///< acceleration, world units per second squared
    float drag = 0.0f;         ///< fraction of velocity lost per second (0..)
    float age = 0.0f;          ///< seconds since emission
    float lifetime = 1.0f;     ///< seconds
    float startSize = 0.2f;    ///< world units
    float endSize = 0.2f;
    float rotation = 0.0f;  ///< degrees, about the view axis
    float spin = 0.0f;      ///< degrees per second
    Color color;
    ParticleShape shape = ParticleShape::Paper;

    /// Size now, between start and end size by age.
    float Size() const;
    /// Colour now: the alpha fades out over the last third of the lifetime.
    Color CurrentColor() const;
};

/// One burst: `count` particles leaving `origin` within a cone around `direction`.
struct BurstSettings {
    glm::vec3 origin{0.0f};
    int count = 30;
    glm::vec3 direction{0.0f, 1.0f, 0.0f};
    float spreadDegrees = 45.0f;  ///< half angle of the cone; 180 is every direction
    float speedMin = 3.0f;
    float speedMax = 6.0f;
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    float drag = 0.0f;
    float lifetimeMin = 1.0f;
    float lifetimeMax = 1.5f;
    float startSize = 0.2f;
    float endSize = 0.2f;
    float spinMax = 0.0f;                               ///< degrees per second, either way
    std::vector<Color> colors = std::vector<Color>(1);  ///< each particle picks one at random
    ParticleShape shape = ParticleShape::Paper;
};

/// A CPU particle system for short bursts. Deterministic for a given seed, so tests and
/// screenshots are repeatable. Particles past their lifetime are removed on Update.
class ParticleSystem {
public:
    explicit ParticleSystem(std::uint32_t seed = 1, size_t maxParticles = 4096);

    /// Adds a burst; particles beyond the capacity are dropped (the oldest stay).
    void Emit(const BurstSettings& burst);
    /// Moves every particle on by `dt` seconds and removes the expired ones.
    void Update(float dt);
    void Clear() { m_Particles.clear(); }

    std::span<const Particle> Particles() const { return m_Particles; }
    size_t Count() const { return m_Particles.size(); }

private:
    float Random(float lo, float hi);
    std::vector<Particle> m_Particles;
    size_t m_Capacity;
    std::mt19937 m_Random;
};

}  // namespace engine::render
