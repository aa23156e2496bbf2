#pragma once

#include <string_view>

#include "engine/scene/component.h"

namespace game {

/// The player's runner. Its presence is what tells a level scene from the start-up scene: the
/// game manager asks for an interstitial before a scene load only when a live one exists.
class PlayerController : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "PlayerController";
    static void Describe(engine::TypeBuilder<PlayerController>& t);
};

}  // namespace game
