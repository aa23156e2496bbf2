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
    const float fade = t < 2.0f / 3.0f ? 1.0f : (1.0f - t) * 3.0f;
    return color.WithAlpha(color.a * fade);
}

BurstSettings BurstSettings::Confetti(const glm::vec3& origin) {
    BurstSettings b;
    b.origin = origin;
    b.count = 80;
    b.spreadDegrees = 35.0f;
    b.speedMin = 7.0f;
    b.speedMax = 12.0f;
    b.gravity = {0.0f, -9.0f, 0.0f};
    b.drag = 1.6f;  // paper slows quickly and drifts down
    b.lifetimeMin = 2.0f;
    b.lifetimeMax = 3.0f;
    b.startSize = b.endSize = 0.22f;
    b.spinMax = 540.0f;
    b.colors = {Color::Hex(0xFF4D6D), Color::Hex(0xFFC93C), Color::Hex(0x3CCF91),
                Color::Hex(0x3DA5FF), Color::Hex(0xB26BFF), Color::Hex(0xFF8A3D)};
    b.shape = ParticleShape::Confetti;
    return b;
}

BurstSettings BurstSettings::DunkFlash(const glm::vec3& origin) {
    BurstSettings b;
    b.origin = origin;
    b.count = 40;
    b.spreadDegrees = 180.0f;
    b.speedMin = 2.0f;
    b.speedMax = 7.0f;
    b.gravity = {0.0f, -4.0f, 0.0f};
    b.drag = 2.5f;
    b.lifetimeMin = 0.35f;
    b.lifetimeMax = 0.7f;
    b.startSize = 0.45f;
    b.endSize = 0.05f;
    b.colors = {Color::Hex(0xFFF3B0), Color::Hex(0xFFB347), Color::Hex(0xFF7A3D)};
    b.shape = ParticleShape::Glow;
    return b;
}

BurstSettings BurstSettings::CoinSparkle(const glm::vec3& origin) {
    BurstSettings b;
    b.origin = origin;
    b.count = 14;
    b.spreadDegrees = 180.0f;
    b.speedMin = 1.0f;
    b.speedMax = 2.5f;
    b.gravity = {0.0f, 1.0f, 0.0f};  // twinkles float up a little
    b.drag = 2.0f;
    b.lifetimeMin = 0.3f;
    b.lifetimeMax = 0.55f;
    b.startSize = 0.3f;
    b.endSize = 0.0f;
    b.colors = {Color::Hex(0xFFE27A), Color::Hex(0xFFFFFF)};
    b.shape = ParticleShape::Glow;
    return b;
}

ParticleSystem::ParticleSystem(std::uint32_t seed, size_t maxParticles)
    : m_Capacity(maxParticles), m_Random(seed) {
    m_Particles.reserve(std::min<size_t>(maxParticles, 1024));
}

float ParticleSystem::Random(float lo, float hi) {
    if (hi <= lo) return lo;
    return std::uniform_real_distribution<float>(lo, hi)(m_Random);
}

void ParticleSystem::Emit(const BurstSettings& burst) {
    const glm::vec3 axis = glm::dot(burst.direction, burst.direction) > 1e-12f
                               ? glm::normalize(burst.direction)
                               : glm::vec3(0.0f, 1.0f, 0.0f);
    // Two directions across the axis, to pick directions inside the cone.
    const glm::vec3 helper = std::abs(axis.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    const glm::vec3 u = glm::normalize(glm::cross(axis, helper));
    const glm::vec3 v = glm::cross(axis, u);
    const float cosSpread = std::cos(glm::radians(std::clamp(burst.spreadDegrees, 0.0f, 180.0f)));
    for (int i = 0; i < burst.count && m_Particles.size() < m_Capacity; ++i) {
        // Uniform over the spherical cap: cos of the angle uniform in [cosSpread, 1].
        const float cosTheta = Random(cosSpread, 1.0f);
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
        p.velocity *= std::max(0.0f, 1.0f - p.drag * dt);
        p.position += p.velocity * dt;
        p.rotation += p.spin * dt;
    }
    std::erase_if(m_Particles, [](const Particle& p) { return p.age >= p.lifetime; });
}

}  // namespace engine::render
