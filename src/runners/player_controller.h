#pragma once

#include <string_view>
#include <utility>

#include "engine/scene/component.h"
#include "engine/scene/field.h"

namespace game {

/// The player's runner. Its presence is what tells a level scene from the start-up scene: the
/// game manager asks for an interstitial before a scene load only when a live one exists.
class PlayerController : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "PlayerController";
    static void Describe(engine::TypeBuilder<PlayerController>& t);

    /// The player's own state; the steering components act only while it is Running.
    enum class State { Idling = 0, Running = 1, EndGame = 2 };

    /// Set by the level (a playable one starts Running); the finish sets EndGame.
    State m_State = State::Idling;
};

}  // namespace game

template <>
struct engine::EnumNames<game::PlayerController::State> {
    static constexpr std::pair<const char*, game::PlayerController::State> kValues[] = {
        {"Idling", game::PlayerController::State::Idling},
        {"Running", game::PlayerController::State::Running},
        {"EndGame", game::PlayerController::State::EndGame},
    };
    static const auto& Values() { return kValues; }
};
