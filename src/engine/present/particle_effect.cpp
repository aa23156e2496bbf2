#include "engine/present/particle_effect.h"

#include <fmt/format.h>

#include "engine/present/particle_field.h"
#include "engine/scene/transform.h"
#include "engine/world/world.h"

namespace engine {
namespace {

render::BurstSettings Dust(const glm::vec3& origin) {
    // Low, slow puffs kicked out sideways, where a runner lands.
    render::BurstSettings b;
    b.origin = origin;
    b.count = 14;
    b.spreadDegrees = 80.0f;
    b.speedMin = 1.0f;
    b.speedMax = 2.2f;
    b.gravity = {0.0f, 0.6f, 0.0f};
    b.drag = 2.5f;
    b.lifetimeMin = 0.45f;
    b.lifetimeMax = 0.8f;
    b.startSize = 0.22f;
    b.endSize = 0.55f;
    b.colors = {render::Color::Hex(0xF3E9DC, 0.85f), render::Color::Hex(0xE2D3C1, 0.8f)};
    b.shape = render::ParticleShape::Dot;
    return b;
}

}  // namespace

void ParticleEffect::Describe(TypeBuilder<ParticleEffect>& t) {
    t.Field("m_Kind", &ParticleEffect::m_Kind)
        .Field("m_Count", &ParticleEffect::m_Count)
        .Field("m_Colors", &ParticleEffect::m_Colors)
        .Field("m_Size", &ParticleEffect::m_Size)
        .Method("Play", &ParticleEffect::Play)
        .Validate([](const ParticleEffect& e) {
            std::vector<std::string> problems;
            if (e.m_Count < 0)
                problems.push_back(fmt::format("m_Count cannot be negative, got {}", e.m_Count));
            if (!(e.m_Size > 0.0f))
                problems.push_back(fmt::format("m_Size must be above 0, got {}", e.m_Size));
            return problems;
        });
}

void ParticleEffect::OnEnable() {
    Play();
}

render::BurstSettings ParticleEffect::Burst() const {
    const Transform& t = GetTransform();
    const glm::vec3 origin = t.Position();
    render::BurstSettings b;
    switch (m_Kind) {
        case ParticleKind::Confetti:
            b = render::BurstSettings::Confetti(origin);
            break;
        case ParticleKind::Dunk:
            b = render::BurstSettings::DunkFlash(origin);
            break;
        case ParticleKind::Sparkle:
            b = render::BurstSettings::CoinSparkle(origin);
            break;
        case ParticleKind::Dust:
            b = Dust(origin);
            break;
    }
    b.direction = t.Up();
    if (m_Count > 0) b.count = m_Count;
    if (!m_Colors.empty()) {
        b.colors.clear();
        for (const Color& c : m_Colors)
            b.colors.push_back({c.r, c.g, c.b, c.a});
    }
    b.speedMin *= m_Size;
    b.speedMax *= m_Size;
    b.startSize *= m_Size;
    b.endSize *= m_Size;
    b.gravity *= m_Size;
    return b;
}

void ParticleEffect::Play() {
    ++m_PlayCount;
    if (auto* field = GetWorld().GetService<ParticleField>()) field->Emit(Burst());
}

}  // namespace engine
