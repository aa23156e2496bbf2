#pragma once

#include <glm/vec3.hpp>
#include <string_view>

#include "engine/core/ref.h"
#include "engine/scene/component.h"

namespace engine {
class Transform;
}

namespace game {

/// The camera rig: keeps the offset it had from its target when the target was set, on the axes
/// it follows, closing a fixed fraction of the gap each physics step. It follows the player
/// during the race and the thrown ball at the end; the finish stops it so timed moves can take
/// over. Its first child is what a dunk shakes; the game manager shakes the rig itself.
class FollowPlayer : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "FollowPlayer";
    static void Describe(engine::TypeBuilder<FollowPlayer>& t);

    FollowPlayer() = default;
    /// A copy keeps the designer's axes and smoothing; it has no target until its first frame.
    FollowPlayer(const FollowPlayer& other)
        : engine::Component(other),
          m_FollowXAxis(other.m_FollowXAxis),
          m_FollowYAxis(other.m_FollowYAxis),
          m_FollowZAxis(other.m_FollowZAxis),
          m_LerpTime(other.m_LerpTime) {}

    /// Follow the target on the world x, y, z axes.
    bool m_FollowXAxis = false;
    bool m_FollowYAxis = false;
    bool m_FollowZAxis = false;
    /// Fraction of the remaining distance closed per physics step, used clamped to [0, 1]: 0 stands
    /// still, 1 sits exactly on the follow position. Per step, not per second.
    float m_LerpTime = 0.1f;

    /// Starts following `target` from where the rig stands now, with smoothing `lerpTime`. The
    /// axis flags stay as they are.
    void SetFollowTarget(engine::Transform& target, float lerpTime);
    /// Chooses the followed axes; offset and follow position stay.
    void SetFollowCondition(bool x, bool y, bool z);
    /// Stops following, so timed moves of the rig are not fought. Target and offset stay.
    void DisableFollow();

    /// Targets the game manager's player.
    void OnStart() override;
    /// The follow step.
    void OnPhysicsStep() override;

    bool CanFollow() const { return m_CanFollow; }
    engine::Transform* FollowTarget() const { return m_FollowTarget.Get(); }
    /// Rig position minus target position when the target was set (world units).
    glm::vec3 VectorDifference() const { return m_VectorDifference; }
    /// Where the rig is heading (world units).
    glm::vec3 FollowPosition() const { return m_FollowPosition; }

private:
    glm::vec3 m_VectorDifference{0.0f};
    glm::vec3 m_FollowPosition{0.0f};
    bool m_CanFollow = true;
    engine::Ref<engine::Transform> m_FollowTarget;
};

}  // namespace game
