#pragma once

#include <array>
#include <glm/vec3.hpp>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/render/particle_system.h"
#include "engine/scene/component.h"
#include "engine/scene/field.h"

namespace engine {

template <>
struct EnumNames<render::ParticleShape> {
    static constexpr std::array<std::pair<std::string_view, render::ParticleShape>, 3> Values() {
        return {{{"Paper", render::ParticleShape::Paper},
                 {"Glow", render::ParticleShape::Glow},
                 {"Dot", render::ParticleShape::Dot}}};
    }
};

/// A burst of particles played at its object each time the object becomes active (or the
/// component is enabled): game code plays an effect by activating its object. The burst is all
/// designer values, so a look worth reusing is a prefab of one effect that levels place and
/// override. The particles go into the world's ParticleField when there is one (a headless run
/// without drawing has none and only counts the plays).
class ParticleEffect : public Component {
public:
    static constexpr std::string_view kTypeName = "ParticleEffect";
    static void Describe(TypeBuilder<ParticleEffect>& t);

    /// Paper squares tumble, glows add light, dots are solid.
    render::ParticleShape m_Shape = render::ParticleShape::Paper;
    /// Particles per burst.
    int m_Count = 30;
    /// Half angle of the cone around the object's up axis the particles leave in; 180 is every
    /// direction.
    float m_Spread = 45.0f;
    /// Starting speed, world units per second, picked between the two.
    float m_SpeedMin = 3.0f;
    float m_SpeedMax = 6.0f;
    /// World units per second squared.
    glm::vec3 m_Gravity{0.0f, -9.81f, 0.0f};
    /// Share of the speed lost per second.
    float m_Drag = 0.0f;
    /// Seconds, picked between the two.
    float m_LifetimeMin = 1.0f;
    float m_LifetimeMax = 1.5f;
    /// World units, at birth and at the end of life.
    float m_StartSize = 0.2f;
    float m_EndSize = 0.2f;
    /// Degrees per second either way, picked up to this.
    float m_SpinMax = 0.0f;
    /// Each particle picks one.
    std::vector<Color> m_Colors{Color{1.0f, 1.0f, 1.0f, 1.0f}};
    /// Scales the burst's sizes, speeds and gravity (1 as designed).
    float m_Size = 1.0f;

    ParticleEffect() = default;
    /// Copies the designer values; a copy has played nothing yet.
    ParticleEffect(const ParticleEffect& other);

    void OnEnable() override;

    /// Emits one burst now, at the object's world position and up axis.
    void Play();
    /// Bursts played since the component was made.
    int PlayCount() const { return m_PlayCount; }
    /// The burst Play would emit now.
    render::BurstSettings Burst() const;

private:
    int m_PlayCount = 0;
};

}  // namespace engine
