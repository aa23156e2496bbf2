/*
 * Registers the designer values of a burst, checks them, and turns them into the settings that the
 * world's ParticleField emits. Enabling the component calls Play, which counts the play and, when
 * the world offers a field, passes it the result of Burst. Burst reads the transform and the
 * fields afresh each time, so changed values show from the next play on. Particles already emitted
 * belong to the field and no longer depend on the component.
 */
#include "engine/present/particle_effect.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/present/particle_field.h"
#include "engine/scene/transform.h"
#include "engine/world/world.h"

namespace engine {

// A new designer value has to be added here, in the copy constructor and in Burst; left out of the
// copy constructor, it would silently fall back to its default in copies.
void ParticleEffect::Describe(TypeBuilder<ParticleEffect>& t) {
    t.Field("m_Shape", &ParticleEffect::m_Shape)
        .Field("m_Count", &ParticleEffect::m_Count)
        .Field("m_Spread", &ParticleEffect::m_Spread)
        .Field("m_SpeedMin", &ParticleEffect::m_SpeedMin)
        .Field("m_SpeedMax", &ParticleEffect::m_SpeedMax)
        .Field("m_Gravity", &ParticleEffect::m_Gravity)
        .Field("m_Drag", &ParticleEffect::m_Drag)
        .Field("m_LifetimeMin", &ParticleEffect::m_LifetimeMin)
        .Field("m_LifetimeMax", &ParticleEffect::m_LifetimeMax)
        .Field("m_StartSize", &ParticleEffect::m_StartSize)
        .Field("m_EndSize", &ParticleEffect::m_EndSize)
        .Field("m_SpinMax", &ParticleEffect::m_SpinMax)
        .Field("m_Colors", &ParticleEffect::m_Colors)
        .Field("m_Size", &ParticleEffect::m_Size)
        .Method("Play", &ParticleEffect::Play)
        .ValidateAlone([](const ParticleEffect& e) {
            // Problems are gathered rather than stopping at the first, so a designer sees them all
            // at once.
            std::vector<std::string> problems;
            // Equal ends pass and give a fixed value. As the low end has its own lower limit, this
            // order check also keeps the high end from falling below it: a minimum of 0 with a
            // maximum of -1 is reported here.
            const auto pair = [&](const char* low, float lo, const char* high, float hi) {
                if (lo > hi)
                    problems.push_back(fmt::format("{} ({}) is above {} ({})", low, lo, high, hi));
            };
            // Written as a negated comparison so that NaN, which compares false with everything,
            // is reported too.
            const auto atLeast = [&](const char* name, float value, float least) {
                if (!(value >= least))
                    problems.push_back(
                        fmt::format("{} must be at least {}, got {}", name, least, value));
            };
            if (e.m_Count < 0)
                problems.push_back(fmt::format("m_Count cannot be negative, got {}", e.m_Count));
            if (!(e.m_Spread >= 0.0f && e.m_Spread <= 180.0f))
                problems.push_back(
                    fmt::format("m_Spread must be from 0 to 180 degrees, got {}", e.m_Spread));
            atLeast("m_SpeedMin", e.m_SpeedMin, 0.0f);
            pair("m_SpeedMin", e.m_SpeedMin, "m_SpeedMax", e.m_SpeedMax);
            atLeast("m_Drag", e.m_Drag, 0.0f);
            if (!(e.m_LifetimeMin > 0.0f))
                problems.push_back(
                    fmt::format("m_LifetimeMin must be above 0, got {}", e.m_LifetimeMin));
            pair("m_LifetimeMin", e.m_LifetimeMin, "m_LifetimeMax", e.m_LifetimeMax);
            atLeast("m_StartSize", e.m_StartSize, 0.0f);
            atLeast("m_EndSize", e.m_EndSize, 0.0f);
            atLeast("m_SpinMax", e.m_SpinMax, 0.0f);
            if (e.m_Colors.empty()) problems.push_back("m_Colors: at least one colour");
            if (!(e.m_Size > 0.0f))
                problems.push_back(fmt::format("m_Size must be above 0, got {}", e.m_Size));
            return problems;
        });
}

// Written out by hand because m_PlayCount must not be copied: it is left to its initializer and
// starts at 0.
ParticleEffect::ParticleEffect(const ParticleEffect& other)
    : Component(other),
      m_Shape(other.m_Shape),
      m_Count(other.m_Count),
      m_Spread(other.m_Spread),
      m_SpeedMin(other.m_SpeedMin),
      m_SpeedMax(other.m_SpeedMax),
      m_Gravity(other.m_Gravity),
      m_Drag(other.m_Drag),
      m_LifetimeMin(other.m_LifetimeMin),
      m_LifetimeMax(other.m_LifetimeMax),
      m_StartSize(other.m_StartSize),
      m_EndSize(other.m_EndSize),
      m_SpinMax(other.m_SpinMax),
      m_Colors(other.m_Colors),
      m_Size(other.m_Size) {}

void ParticleEffect::OnEnable() {
    Play();
}

// m_Size scales lengths only; times, angles, drag and spin stay, so the burst keeps its shape and
// timing. With the default values and m_Size 2, speeds become 6 to 12, gravity -19.62 and sizes
// 0.4, while lifetimes stay 1 to 1.5 seconds.
render::BurstSettings ParticleEffect::Burst() const {
    const Transform& t = GetTransform();
    render::BurstSettings b;
    b.origin = t.Position();
    b.direction = t.Up();
    b.count = m_Count;
    b.spreadDegrees = m_Spread;
    b.speedMin = m_SpeedMin * m_Size;
    b.speedMax = m_SpeedMax * m_Size;
    b.gravity = m_Gravity * m_Size;
    b.drag = m_Drag;
    b.lifetimeMin = m_LifetimeMin;
    b.lifetimeMax = m_LifetimeMax;
    b.startSize = m_StartSize * m_Size;
    b.endSize = m_EndSize * m_Size;
    b.spinMax = m_SpinMax;
    // Drops whatever colours new settings start with, so particles pick from the designer's list
    // alone.
    b.colors.clear();
    for (const Color& c : m_Colors)
        b.colors.push_back({c.r, c.g, c.b, c.a});
    b.shape = m_Shape;
    return b;
}

void ParticleEffect::Play() {
    // Counted before the field is looked up, so a run without one still records the play.
    ++m_PlayCount;
    if (auto* field = GetWorld().GetService<ParticleField>()) field->Emit(Burst());
}

}  // namespace engine
