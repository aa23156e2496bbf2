#pragma once

#include <glm/vec3.hpp>
#include <string_view>

#include "engine/core/ref.h"
#include "engine/events/event.h"
#include "engine/scene/component.h"

namespace engine {
class GameObject;
}

namespace game {

/// A coin on the track. When a "Player"-tagged collider enters its trigger, the level earns a
/// coin, the coin's effect is set free where it stands, and the coin flies to the player while
/// shrinking, then goes away.
class CoinScript : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "CoinScript";
    static void Describe(engine::TypeBuilder<CoinScript>& t);

    /// Seconds of the flight to the player and of the shrink.
    float m_CollectSpeed = 0.0f;
    /// The collect effect: below the coin and inactive until the coin is collected.
    engine::Ref<engine::GameObject> Particle;

    void OnTriggerEnter(engine::Component& otherCollider) override;
    /// Ends the pick-up's flight, whose end calls back into this component.
    void OnDestroy() override;

    /// A coin was picked up (and counted), with the world position it was picked up at: what the
    /// interface's "+1" and counter answer.
    static inline engine::Event<glm::vec3> OnCollected;

private:
    /// End of the flight: the coin is gone for the rest of the level.
    void Collected();

    // The trigger stays live during the flight, and the coin flies into the player, so the same
    // runner touches it again on the way: it is worth one coin all the same.
    bool m_Collecting = false;
};

}  // namespace game
