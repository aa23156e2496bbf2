#pragma once

#include <string_view>

#include "engine/scene/component.h"

namespace game {

/// The camera rig. The game manager shakes its transform when a level is lost; following the
/// player and the thrown ball lives here too.
class FollowPlayer : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "FollowPlayer";
    static void Describe(engine::TypeBuilder<FollowPlayer>& t);
};

}  // namespace game
