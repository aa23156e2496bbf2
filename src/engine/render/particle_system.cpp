/*
 * Turns burst settings into particles and steps them through time on the CPU. Emit appends to one
 * shared vector up to its capacity, and Update ages, moves and then erases what has expired. Every
 * random value comes from one generator, so repeating a result needs the same seed and the same
 * calls in the same order. Size and colour are worked out from age on request, not stored.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/trigonometric.hpp>

namespace engine::render {

float Particle::Size() const {
    const float t = lifetime > 0.0f ? std::clamp(age / lifetime, 0.0f, 1.0f) : 1.0f;
    return startSize + (endSize - startSize) * t;
}

Color Particle::CurrentColor() const {
    const float t = lifetime > 0.0f ? std::clamp(age / lifetime, 0.0f, 1.0f) : 1.0f;
    // Falls from 1 at two thirds to 0 at the end: t = 5/6 gives (1/6) * 3 = 0.5.
    const float fade = t < 2.0f / 3.0f ? 1.0f : (1.0f - t) * 3.0f;
    return color.WithAlpha(color.a * fade);
}

ParticleSystem::ParticleSystem(std::uint32_t seed, size_t maxParticles)
    : m_Capacity(maxParticles), m_Random(seed) {
    m_Particles.reserve(std::min<size_t>(maxParticles, 1024));
}

float ParticleSystem::Random(float lo, float hi) {
    // An empty or reversed range gives lo and leaves the generator untouched, so later values do
    // not shift.
    if (hi <= lo) return lo;
    return std::uniform_real_distribution<float>(lo, hi)(m_Random);
}

void ParticleSystem::Emit(const BurstSettings& burst) {
    const glm::vec3 axis = glm::dot(burst.direction, burst.direction) > 1e-12f
                               ? glm::normalize(burst.direction)
                               : glm::vec3(0.0f, 1.0f, 0.0f);
    // Two directions across the axis, to pick directions inside the cone.
    const glm::vec3 helper = std::abs(axis.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    // The helper is never near parallel to the axis, which would make this cross product too short
    // to normalise.
    const glm::vec3 u = glm::normalize(glm::cross(axis, helper));
    const glm::vec3 v = glm::cross(axis, u);
    const float cosSpread = std::cos(glm::radians(std::clamp(burst.spreadDegrees, 0.0f, 180.0f)));
    for (int i = 0; i < burst.count && m_Particles.size() < m_Capacity; ++i) {
        // Uniform over the spherical cap: cos of the angle uniform in [cosSpread, 1].
        const float cosTheta = Random(cosSpread, 1.0f);
        // Rounding can push the square past 1; the clamp keeps the root from becoming NaN.
        const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
        const float phi = Random(0.0f, glm::two_pi<float>());
        const glm::vec3 dir = axis * cosTheta + (u * std::cos(phi) + v * std::sin(phi)) * sinTheta;
        Particle p;
        p.position = burst.origin;
        p.velocity = dir * Random(burst.speedMin, burst.speedMax);
        p.gravity = burst.gravity;
        p.drag = burst.drag;
        p.lifetime = Random(burst.lifetimeMin, burst.lifetimeMax);
        p.startSize = burst.startSize;
        p.endSize = burst.endSize;
        p.rotation = Random(0.0f, 360.0f);
        p.spin = Random(-burst.spinMax, burst.spinMax);
        if (!burst.colors.empty()) {
            const auto pick =
                static_cast<size_t>(Random(0.0f, static_cast<float>(burst.colors.size())));
            // Float rounding can return the upper bound itself, one past the last colour.
            p.color = burst.colors[std::min(pick, burst.colors.size() - 1)];
        }
        p.shape = burst.shape;
        m_Particles.push_back(p);
    }
}

void ParticleSystem::Update(float dt) {
    if (dt <= 0.0f) return;
    for (Particle& p : m_Particles) {
        p.age += dt;
        p.velocity += p.gravity * dt;
        // Clamped so a long step stops the particle instead of reversing it: drag 20 with dt 0.1
        // would give -1.
        p.velocity *= std::max(0.0f, 1.0f - p.drag * dt);
        p.position += p.velocity * dt;
        p.rotation += p.spin * dt;
    }
    std::erase_if(m_Particles, [](const Particle& p) { return p.age >= p.lifetime; });
}

}  // namespace engine::render
