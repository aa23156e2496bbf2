#pragma once

#include <glm/vec3.hpp>
#include <string_view>

#include "engine/core/ref.h"
#include "engine/scene/component.h"

namespace game {

class TimeScaleController;

/// Once the opponent has crossed the finish line the race is lost, but it is only over when the
/// player crosses too: until then the game runs faster, so a beaten player waits seconds rather
/// than hopping on alone for as long as the race took. The time goes back to normal the moment
/// the player crosses, before the fail screen's delay.
class LostRaceFastForward : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "LostRaceFastForward";
    static void Describe(engine::TypeBuilder<LostRaceFastForward>& t);

    /// The controller that eases the time scale.
    engine::Ref<TimeScaleController> m_Controller;
    /// The time scale while the lost race plays out (4: four seconds of race a second).
    float m_Scale = 4.0f;
    /// Real seconds of the ease into it.
    float m_EaseSeconds = 0.6f;

    void OnEnable() override;
    void OnDisable() override;

    /// The lost race is playing out fast.
    bool Hurrying() const { return m_Hurrying; }

private:
    void EndTrigger_OnOpponentWin(glm::vec3 endPos, float moveTime);
    void EndTrigger_OnPlayerLose(glm::vec3 endPos, float moveTime);
    void EndTrigger_OnPlayerWin(glm::vec3 endPos, float moveTime);
    void Settle();

    bool m_Hurrying = false;
};

}  // namespace game
