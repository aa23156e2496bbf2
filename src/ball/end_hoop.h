#pragma once

#include <string_view>

#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

namespace game {

/// One of the nine bonus hoops of the final throw: names the point the ball aims at, rises when
/// it becomes the target and lights its effects when the ball arrives.
class EndHoop : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "EndHoop";
    static void Describe(engine::TypeBuilder<EndHoop>& t);

    /// The visible hoop; rises to local height 0 when chosen. May be absent.
    engine::Ref<engine::Transform> m_HoopMesh;
    /// The aim point: the flight ends when the ball comes down to its height.
    engine::Ref<engine::Transform> m_HoopPos;
    /// Dunk effect, inactive until the ball arrives.
    engine::Ref<engine::GameObject> m_DunkParticle;
    /// Coin effect, inactive until the ball arrives.
    engine::Ref<engine::GameObject> m_CoinParticle;
    /// Seconds of the hoop's rise.
    float m_UpTime = 0.5f;

    /// Raises m_HoopMesh to local y 0 over m_UpTime (sine in-out); nothing without a mesh.
    void HoopInitilize();
    /// Activates the dunk effect, then the coin effect.
    void ActivateParticle();
};

}  // namespace game
