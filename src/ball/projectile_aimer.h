#pragma once

#include <string_view>

#include "engine/core/ref.h"
#include "engine/scene/component.h"

namespace game {

class DrawProjectile;

/// Aims an imaginary throw from its object every frame, swinging it from side to side, and has
/// a trajectory preview draw it: a stand-in for a player's aim in a test scene.
class ProjectileAimer : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "ProjectileAimer";
    static void Describe(engine::TypeBuilder<ProjectileAimer>& t);

    /// The preview that draws the aim.
    engine::Ref<DrawProjectile> m_Preview;
    /// Launch speed, world units per second.
    float m_Speed = 8.0f;
    /// Downward acceleration of the arc, world units per second squared.
    float m_Gravity = 9.81f;
    /// Degrees above the horizontal of the launch.
    float m_Elevation = 35.0f;
    /// Largest turn to either side of the object's forward, degrees.
    float m_SwingDegrees = 30.0f;
    /// Seconds of one whole swing; must be > 0.
    float m_SwingPeriod = 4.0f;

    /// Gives the line its points.
    void OnStart() override;
    /// Draws this frame's aim.
    void OnUpdate() override;
};

}  // namespace game
