#pragma once

#include <glm/vec3.hpp>
#include <string_view>
#include <vector>

#include "engine/core/ref.h"
#include "engine/events/event.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

namespace engine {
class Collider;
class Rigidbody;
class Task;
}  // namespace engine

namespace game {

class EndHoop;

/// The final throw, on the ball to be thrown. The timing bar's power picks one of nine bonus
/// hoops and the coins; the ball then flies on a parabola in the plane x = 0, moved by code once
/// per physics step, and when it comes down to the aim point's height the coins are announced
/// and the ball is handed back to physics with a push down and back.
class ThrownBallController : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "ThrownBallController";
    static void Describe(engine::TypeBuilder<ThrownBallController>& t);

    /// Hoops and trails a level must give the throw.
    static constexpr std::size_t kHoopCount = 9;
    static constexpr std::size_t kTailCount = 2;

    /// The bonus hoop (0 the weakest throw's, 8 the strongest's) a throw of `power` flies to.
    static std::size_t HoopForPower(float power);
    /// The bonus coins a throw of `power` earns, whichever hoop it reaches: 10 to 100.
    static float CoinsForPower(float power);

    /// Velocity of the flight, world units per second.
    glm::vec3 m_ProjectileVelocity{0.0f};
    /// The bonus hoop chosen for this throw.
    engine::Ref<EndHoop> m_TargetHoop;
    /// The ball's own body and collider, found before the first frame.
    engine::Ref<engine::Rigidbody> m_Rigidbody;
    engine::Ref<engine::Collider> m_Collider;
    /// The power received from the bar, in [0, 1].
    float m_Power = 0.0f;

    /// The ball reached its bonus hoop, worth this many coins (10 to 100 in steps of 10).
    static inline engine::Event<float> OnEndDunk;

    /// Downward acceleration of the flight, world units/s² as a positive number (a level sets
    /// it; about 10 reads well).
    float m_Gravity = 0.0f;
    /// Forward (+z) speed of the flight, world units per second.
    float m_ThrowSpeed = 5.0f;
    /// The bonus hoops, from the weakest throw's (index 0) to the strongest's (index 8).
    std::vector<engine::Ref<EndHoop>> m_EndHoops;
    /// Trail effects: index 0 for a medium throw, index 1 for a strong one.
    std::vector<engine::Ref<engine::GameObject>> m_Tails;

    void OnEnable() override;
    void OnDisable() override;
    /// Finds the ball's body and collider.
    void OnStart() override;

private:
    void TimingBarController_OnBarSet(float power);
    void ActivateTail(float power, bool isActive);
    /// The flight velocity toward `endPoint`; detaches the ball onto the plane x = 0. False
    /// when the aim point is not ahead of the ball (no flight is possible).
    bool SetInitialValues(glm::vec3 endPoint);
    /// The flight, one step per physics step.
    engine::Task MoveProjectile(glm::vec3 endPoint);
    /// Announces the coins of `power`.
    void FinalShot(float power);
    /// The ball has arrived: coins, shake, the ball back to physics, effects, camera stops.
    void Arrive();
};

}  // namespace game
