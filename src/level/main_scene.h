#pragma once

#include <cstdint>
#include <string_view>

#include "engine/scene/component.h"

namespace game {

/// The start-up scene's component: brings up the analytics services, applies the designer's
/// optional level override, and loads the level scene the saved progress points to.
class MainScene : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "MainScene";
    static void Describe(engine::TypeBuilder<MainScene>& t);

    /// Level number forced when m_IsSetLevel is on.
    std::int32_t m_SetLevel = 1;
    /// Coin total forced when m_IsSetLevel is on.
    std::int32_t m_SetCoin = 0;
    /// Turns the override on: every launch then starts from m_SetLevel and m_SetCoin.
    bool m_IsSetLevel = false;

    /// Activates (or first initialises) the app-events service and initialises game analytics.
    void OnCreate() override;
    /// The override when on, then the load of the chosen level scene.
    void OnStart() override;

    /// Forces the manager's level and coins, re-chooses the scene and saves.
    void SetLevel();
};

}  // namespace game
