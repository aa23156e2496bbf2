#pragma once

#include <string_view>

#include "engine/core/ref.h"
#include "engine/scene/component.h"

namespace game {

class TimeScaleController;

/// A stretch of track that plays in slow motion while the player is in it: a trigger that eases
/// the time scale down as the player's body enters and back to normal as it leaves, so a level
/// can hold its breath before a big hoop. Only the player counts; the opponent passes unseen.
class SlowMotionZone : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "SlowMotionZone";
    static void Describe(engine::TypeBuilder<SlowMotionZone>& t);

    /// The controller that does the easing.
    engine::Ref<TimeScaleController> m_Controller;
    /// The time scale inside the zone (0.3 is a third of normal speed).
    float m_SlowScale = 0.3f;
    /// Real seconds each change takes.
    float m_Duration = 0.25f;

    void OnTriggerEnter(engine::Component& otherCollider) override;
    void OnTriggerExit(engine::Component& otherCollider) override;
    /// A zone that goes away with the player still inside (the scene is left mid-race) must not
    /// leave the next scene in slow motion: the clock outlives the scene.
    void OnDisable() override;

    /// The player is inside.
    bool Slowed() const { return m_Slowed; }

private:
    void Change(float scale);
    bool m_Slowed = false;
};

}  // namespace game
