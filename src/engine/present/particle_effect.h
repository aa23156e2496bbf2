#pragma once

#include <array>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/render/particle_system.h"
#include "engine/scene/component.h"
#include "engine/scene/field.h"

namespace engine {

/// The look of a burst.
enum class ParticleKind { Confetti, Dunk, Sparkle, Dust };

template <>
struct EnumNames<ParticleKind> {
    static constexpr std::array<std::pair<std::string_view, ParticleKind>, 4> Values() {
        return {{{"Confetti", ParticleKind::Confetti},
                 {"Dunk", ParticleKind::Dunk},
                 {"Sparkle", ParticleKind::Sparkle},
                 {"Dust", ParticleKind::Dust}}};
    }
};

/// A burst of particles played at its object each time the object becomes active (or the
/// component is enabled): game code plays an effect by activating its object. The particles go
/// into the world's ParticleField when there is one (a headless run without drawing has none
/// and only counts the plays).
class ParticleEffect : public Component {
public:
    static constexpr std::string_view kTypeName = "ParticleEffect";
    static void Describe(TypeBuilder<ParticleEffect>& t);

    ParticleKind m_Kind = ParticleKind::Confetti;
    /// Particles per burst; 0 takes the kind's own count.
    int m_Count = 0;
    /// Each particle picks one; empty takes the kind's own colours.
    std::vector<Color> m_Colors;
    /// Scales the burst's sizes and speeds (1 as designed).
    float m_Size = 1.0f;

    ParticleEffect() = default;
    /// Copies the designer values; a copy has played nothing yet.
    ParticleEffect(const ParticleEffect& other)
        : Component(other),
          m_Kind(other.m_Kind),
          m_Count(other.m_Count),
          m_Colors(other.m_Colors),
          m_Size(other.m_Size) {}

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
